#pragma once
// StandInAudienceNetwork: Audience Network as the desktop build has it: interstitials that load,
// fill and fail by the "Audience Network" profile and show on the AdScreen (see AdStandIns).
// An interstitial shows once; a disposed one calls no listener.

#include "engine/platform/ads/AudienceNetworkSdk.h"

namespace dw {

class AdStandIns;

class StandInAudienceNetwork final : public AudienceNetworkSdk {
public:
    explicit StandInAudienceNetwork(AdStandIns& host) : host_(host) {}

    [[nodiscard]] std::unique_ptr<AudienceInterstitialAd> createInterstitial(
        const std::string& placementId) override;

private:
    AdStandIns& host_;
};

}  // namespace dw
