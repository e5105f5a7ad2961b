/*
 * Passes a click on the object's button, or an OnButtonClick message, to the ad sequencer; without
 * a sequencer nothing happens.
 */
#include "game/ads/Ad.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsSequence.h"

DW_COMPONENT(Ad) {
    c.field("argu", &Ad::argu).message("OnButtonClick", &Ad::OnButtonClick);
}

void Ad::onEnable() {
    if (auto* button = getComponent<dw::Button>())
        button->onClick.addListener([this] { OnButtonClick(); });
}

void Ad::onDisable() {
    // Emptying the list keeps repeated enabling from stacking listeners.
    if (auto* button = getComponent<dw::Button>()) button->onClick.removeAllListeners();
}

void Ad::OnButtonClick() {
    if (AdsSequence* sequencer = AdsSequence::instance.get()) sequencer->ShowInterstitialAds(argu);
}
