#include "engine/platform/ads/AdSdks.h"

#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdStandIns.h"
#include "engine/platform/ads/StandInAdmob.h"
#include "engine/platform/ads/StandInApplovin.h"
#include "engine/platform/ads/StandInAudienceNetwork.h"
#include "engine/platform/ads/StandInStageAds.h"

namespace dw {

// The stand-ins' host is made first, so it outlives the SDKs that lean on it.
AdSdks::AdSdks(Runtime& runtime) : standIns_(runtime.service<AdStandIns>()) {}

AdSdks::~AdSdks() = default;

AdmobSdk& AdSdks::admob() {
    // Later calls return this same object. An install() after it destroys the object, so
    // references handed out earlier must not be used any more.
    if (!admob_) admob_ = std::make_unique<StandInAdmob>(standIns_);
    return *admob_;
}

StageAdsSdk& AdSdks::stageAds() {
    if (!stageAds_) stageAds_ = std::make_unique<StandInStageAds>(standIns_);
    return *stageAds_;
}

AudienceNetworkSdk& AdSdks::audienceNetwork() {
    if (!audienceNetwork_) audienceNetwork_ = std::make_unique<StandInAudienceNetwork>(standIns_);
    return *audienceNetwork_;
}

ApplovinSdk& AdSdks::applovin() {
    if (!applovin_) applovin_ = std::make_unique<StandInApplovin>(standIns_);
    return *applovin_;
}

}  // namespace dw
