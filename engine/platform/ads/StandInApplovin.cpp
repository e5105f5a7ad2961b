/*
 * Keeps at most one interstitial, loading or loaded, and uses it up when its card opens.
 */
#include "engine/platform/ads/StandInApplovin.h"

#include "engine/platform/ads/AdNetworkProfile.h"

namespace dw {

StandInApplovin::~StandInApplovin() {
    host_.cancelLoad(load_);
}

void StandInApplovin::initializeSdk() {
    initialized_ = true;
}

void StandInApplovin::preloadInterstitial() {
    // Repeated calls are harmless while one is loading or waiting. A failed load is not retried;
    // the caller must ask again.
    if (!initialized_ || preloaded_ || load_ != 0) return;
    load_ = host_.startLoad(adnetwork::kApplovin, key_, [this](bool filled, const std::string&) {
        load_ = 0;
        preloaded_ = filled;
    });
}

void StandInApplovin::showInterstitial() {
    if (!preloaded_) return;
    if (!host_.screen().openCard(AdScreen::Format::Interstitial, adnetwork::kApplovin, {})) return;
    preloaded_ = false;
}

}  // namespace dw
