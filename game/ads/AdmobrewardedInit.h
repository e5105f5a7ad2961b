#pragma once
// AdmobrewardedInit: the AdMob rewarded-video adapter. It loads the SDK's single rewarded video
// at the sequencer's start, again when one opens (so the next is ready), on a show that found
// none, and when the reload step asks; it records load results in AdmobRewardLoaded and tells
// the sequencer when a video was watched to the end.

#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/ads/AdmobSdk.h"
#include "game/ads/MainThreadCallbacks.h"

class AdmobrewardedInit {
public:
    /// AdMob's published test rewarded unit, used by reloads in test mode.
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

    AdmobrewardedInit(dw::AdmobSdk& sdk, dw::MainThreadQueuePtr queue);

    /// The SDK's single rewarded-video object (none before initialize).
    dw::AdmobRewardedVideo* rewarded = nullptr;
    /// The rewarded unit given at initialisation.
    std::string adID;

    void initialize(const std::string& id);
    void Requestrewarded(const std::string& adUnitId);
    /// Reloads (the test unit in test mode, else only when none is loaded) and records "called".
    void Loadreward();
    /// Shows the loaded video (true), or starts a new load (false).
    bool ShowAdmob();

    // SDK callbacks, on the main thread.
    void HandlerewardedLoaded();
    void HandlerewardedFailedToLoad(const std::string& message);
    void HandlerewardedOpened();
    void HandleRewardBasedVideoRewarded();
    void HandlerewardedClosed();
    void HandlerewardedLeftApplication();

private:
    dw::AdmobSdk& sdk_;
    MainThreadCallbacks callbacks_;
};
