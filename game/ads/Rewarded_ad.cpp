/*
 * Turns a click on the object's button into a rewarded video request to AdsSequence, with `argu`
 * passed along unchanged.
 */
#include "game/ads/Rewarded_ad.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsSequence.h"

DW_COMPONENT(Rewarded_ad) {
    c.field("argu", &Rewarded_ad::argu).message("OnButtonClick", &Rewarded_ad::OnButtonClick);
}

void Rewarded_ad::onEnable() {
    // Added on each enable and paired with the removal in onDisable; without that, a re-enabled
    // component would ask twice for one click.
    if (auto* button = getComponent<dw::Button>())
        button->onClick.addListener([this] { OnButtonClick(); });
}

void Rewarded_ad::onDisable() {
    if (auto* button = getComponent<dw::Button>()) button->onClick.removeAllListeners();
}

void Rewarded_ad::OnButtonClick() {
    // Looked up at each click, so a sequencer that appears or goes after onEnable is taken into
    // account.
    AdsSequence* sequencer = AdsSequence::instance.get();
    if (!sequencer) {
        dw::Log::info("Rewarded video button: no ad sequencer in this run");
        return;
    }
    sequencer->ShowRewardedAds(argu);
}
