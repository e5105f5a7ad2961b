/*
 * Connects a close button to the sequencer: a click first destroys the banners, then has
 * NativeDestroy deal with the promotion panel. An object without a button is accepted and simply
 * gets no listener.
 */
#include "game/ads/DestroyNativeBanner.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsSequence.h"

DW_COMPONENT(DestroyNativeBanner) {
    c.message("OnButtonClick", &DestroyNativeBanner::OnButtonClick);
}

void DestroyNativeBanner::onEnable() {
    if (auto* button = getComponent<dw::Button>())
        button->onClick.addListener([this] { OnButtonClick(); });
}

void DestroyNativeBanner::onDisable() {
    // Undoes onEnable. Without it, each disable and enable would add one more listener, and a
    // single click would run OnButtonClick several times.
    if (auto* button = getComponent<dw::Button>()) button->onClick.removeAllListeners();
}

void DestroyNativeBanner::OnButtonClick() {
    AdsSequence* sequencer = AdsSequence::instance.get();
    if (!sequencer) {
        dw::Log::info("Close-banner button: no ad sequencer in this run");
        return;
    }
    // NativeDestroy destroys the banners once more; a second destroy finds none.
    sequencer->DestroyBannerAds();
    sequencer->NativeDestroy();
}
