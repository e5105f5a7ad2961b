#pragma once
// FacebookInit: the Audience Network interstitial adapter. A fresh interstitial is made and
// loaded at the sequencer's start, after every impression and on every show that found none
// loaded; only an interstitial that has loaded is shown.

#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/ads/AudienceNetworkSdk.h"
#include "game/ads/MainThreadCallbacks.h"

class FacebookInit {
public:
    /// Audience Network's published test placement, used in test mode.
    static constexpr const char* kTestPlacementId = "IMG_16_9_APP_INSTALL#YOUR_PLACEMENT_ID";

    FacebookInit(dw::AudienceNetworkSdk& sdk, dw::MainThreadQueuePtr queue);

    /// The current interstitial.
    std::unique_ptr<dw::AudienceInterstitialAd> interstitialAd;
    /// The current interstitial has loaded.
    bool isLoaded = false;
    /// The placement in use.
    std::string Unit_id;

    /// Disposes of the current interstitial and makes and loads a new one.
    void Init_Fb(const std::string& id);
    /// Shows the loaded interstitial (true), or starts a fresh one (false).
    bool ShowInterstitial();

    // SDK callbacks, on the main thread.
    void HandleInterstitialAdDidLoad();
    void HandleInterstitialAdDidFailWithError(const std::string& error);
    void HandleInterstitialAdWillLogImpression();
    void HandleinterstitialAdDidClose();
    void HandleInterstitialAdDidClick();

private:
    dw::AudienceNetworkSdk& sdk_;
    MainThreadCallbacks callbacks_;
    int generation_ = 0;  // counts the interstitials made
};
