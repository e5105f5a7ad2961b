#pragma once
// StageInit: the adapter of the Stage Ads service, for interstitials (the default placement)
// and rewarded videos. The service loads by itself; this adapter only asks whether a placement
// is ready, shows it, and turns a finished rewarded video into the sequencer's reward.

#include <optional>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/ads/StageAdsSdk.h"
#include "game/ads/MainThreadCallbacks.h"

class StageInit {
public:
    StageInit(dw::StageAdsSdk& sdk, dw::MainThreadQueuePtr queue);

    /// Placement of the last rewarded show; none before the first.
    std::optional<std::string> Zone;

    /// Initialises the service with the game id (in test mode when the sequencer is).
    void initialize(const std::string& id);
    /// Shows the default placement if it is ready.
    bool Show();
    /// Shows the rewarded placement if it is ready; true when it is shown, watched or not.
    bool ShowRewardedAd(const std::string& zone);
    /// How a rewarded video ended: only a finished one is rewarded.
    void HandleShowResult(dw::StageShowResult result);
    /// Records whether `Zone` is ready (the default placement before any rewarded show).
    void Loadreward();

private:
    dw::StageAdsSdk& sdk_;
    MainThreadCallbacks callbacks_;
};
