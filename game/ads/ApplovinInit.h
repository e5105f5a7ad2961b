#pragma once
// ApplovinInit: the AppLovin interstitial adapter. The game never initialises AppLovin, so in
// play it has nothing preloaded and every show finds nothing.

#include <string>

#include "engine/platform/ads/ApplovinSdk.h"

class ApplovinInit {
public:
    explicit ApplovinInit(dw::ApplovinSdk& sdk) : sdk_(sdk) {}

    /// Gives the SDK its key, initialises it, names the sequencer's object as the receiver of
    /// its messages and preloads an interstitial.
    void initialize(const std::string& id);
    /// Shows the preloaded interstitial (true); false without asking for a preload.
    bool ShowInterstitial();

private:
    dw::ApplovinSdk& sdk_;
};
