#pragma once
// AdmobInit: the AdMob interstitial adapter. One interstitial for the run, loaded at the
// sequencer's start, again after each close and after each show that found nothing loaded.

#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/ads/AdmobSdk.h"
#include "game/ads/MainThreadCallbacks.h"

class AdmobInit {
public:
    /// AdMob's published test interstitial unit, used in test mode.
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";

    AdmobInit(dw::AdmobSdk& sdk, dw::MainThreadQueuePtr queue);

    /// The current interstitial.
    std::unique_ptr<dw::AdmobInterstitialAd> interstitial;

    void initialize(const std::string& id);
    /// Makes the interstitial (with the test unit in test mode) and starts loading it.
    void RequestInterstitial(const std::string& adUnitId);
    /// Shows the loaded interstitial (true), or starts a new load (false).
    bool ShowAdmob();

    // SDK callbacks, on the main thread.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

private:
    dw::AdmobSdk& sdk_;
    MainThreadCallbacks callbacks_;
};
