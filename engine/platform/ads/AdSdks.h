#pragma once
// AdSdks: the ad network SDKs of this build, one interface per network. The desktop build gets
// the stand-ins (made on first use, on the runtime's AdStandIns); the phone build installs its
// bridges to the real SDKs before the game asks for any (docs/ads.md), and tests may install
// their own. Main thread.

#include <memory>

#include "engine/core/Service.h"
#include "engine/platform/ads/AdmobSdk.h"
#include "engine/platform/ads/ApplovinSdk.h"
#include "engine/platform/ads/AudienceNetworkSdk.h"
#include "engine/platform/ads/StageAdsSdk.h"

namespace dw {

class AdStandIns;
class Runtime;

class AdSdks final : public Service {
public:
    explicit AdSdks(Runtime& runtime);
    ~AdSdks() override;

    [[nodiscard]] AdmobSdk& admob();
    [[nodiscard]] StageAdsSdk& stageAds();
    [[nodiscard]] AudienceNetworkSdk& audienceNetwork();
    [[nodiscard]] ApplovinSdk& applovin();

    void install(std::unique_ptr<AdmobSdk> sdk) { admob_ = std::move(sdk); }
    void install(std::unique_ptr<StageAdsSdk> sdk) { stageAds_ = std::move(sdk); }
    void install(std::unique_ptr<AudienceNetworkSdk> sdk) { audienceNetwork_ = std::move(sdk); }
    void install(std::unique_ptr<ApplovinSdk> sdk) { applovin_ = std::move(sdk); }

private:
    AdStandIns& standIns_;
    std::unique_ptr<AdmobSdk> admob_;
    std::unique_ptr<StageAdsSdk> stageAds_;
    std::unique_ptr<AudienceNetworkSdk> audienceNetwork_;
    std::unique_ptr<ApplovinSdk> applovin_;
};

}  // namespace dw
