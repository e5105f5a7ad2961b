#pragma once
// StandInAdmob: AdMob as the desktop build has it: interstitials, the rewarded video and
// banners that load, fill and fail by the "AdMob" profile and show on the AdScreen
// (see AdStandIns). A stand-in ad shows once; load it again for the next show.

#include <memory>

#include "engine/platform/ads/AdmobSdk.h"

namespace dw {

class AdStandIns;

class StandInAdmob final : public AdmobSdk {
public:
    explicit StandInAdmob(AdStandIns& host);
    ~StandInAdmob() override;

    [[nodiscard]] std::unique_ptr<AdmobInterstitialAd> createInterstitial(
        const std::string& adUnitId) override;
    [[nodiscard]] AdmobRewardedVideo& rewardedVideo() override;
    [[nodiscard]] std::unique_ptr<AdmobBannerView> createBanner(
        const std::string& adUnitId, AdmobAdSize size, AdmobBannerPlacement placement) override;

private:
    AdStandIns& host_;
    std::unique_ptr<AdmobRewardedVideo> rewarded_;
};

}  // namespace dw
