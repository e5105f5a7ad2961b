#pragma once
// StandInStageAds: the Stage Ads service as the desktop build has it. Once initialised it keeps
// its two placements loaded by itself ("video", shown as an interstitial card, and
// "rewardedVideo", a rewarded card), by the "Stage Ads" profile (see AdStandIns): a failed
// load is tried again after the load time, and a shown placement loads its next ad at once.

#include <memory>
#include <string>

#include "engine/platform/ads/StageAdsSdk.h"

namespace dw {

class AdStandIns;

class StandInStageAds final : public StageAdsSdk {
public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit StandInStageAds(AdStandIns& host);
    ~StandInStageAds() override;

    void initialize(const std::string& gameId, bool testMode) override;
    [[nodiscard]] bool isReady(std::string_view placement = kDefaultPlacement) const override;
    void show(std::string_view placement = kDefaultPlacement,
              StageShowOptions options = {}) override;

private:
    struct Placements;
    void load(int placement);

    AdStandIns& host_;
    std::string gameId_;
    bool initialized_ = false;
    std::shared_ptr<Placements> placements_;
};

}  // namespace dw
