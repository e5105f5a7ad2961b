/*
 * Ties a banner and a promotion pop-up to the enabled state of the component: onEnable brings both
 * up and onDisable takes both down.
 */
#include "game/ads/ShowNativeBanner.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ads/AdsSequence.h"
#include "game/common/PromotionPanel.h"

DW_COMPONENT(ShowNativeBanner) {
    c.field("BanerArgue", &ShowNativeBanner::BanerArgue)
        .field("Nativeargu", &ShowNativeBanner::Nativeargu);
}

void ShowNativeBanner::onEnable() {
    // The panel and the sequencer are tested separately, so a scene that has only one of them
    // still gets its half.
    if (PromotionPanel* panel = PromotionPanel::live()) panel->showPopUp();
    if (AdsSequence* sequencer = AdsSequence::instance.get()) sequencer->ShowBannerAds(BanerArgue);
}

// Looks both up again rather than keeping pointers from onEnable, since either may have gone in
// the meantime.
void ShowNativeBanner::onDisable() {
    if (PromotionPanel* panel = PromotionPanel::live()) panel->destroyPopUp();
    if (AdsSequence* sequencer = AdsSequence::instance.get()) sequencer->DestroyBannerAds();
}
