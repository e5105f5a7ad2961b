#pragma once
// StandInApplovin: AppLovin as the desktop build has it: once given a key and initialised it
// preloads one interstitial at a time by the "AppLovin" profile and shows it on the AdScreen
// (see AdStandIns). Uninitialised, it has nothing to show.

#include <string>

#include "engine/platform/ads/AdStandIns.h"
#include "engine/platform/ads/ApplovinSdk.h"

namespace dw {

class StandInApplovin final : public ApplovinSdk {
public:
    explicit StandInApplovin(AdStandIns& host) : host_(host) {}
    ~StandInApplovin() override;

    void setSdkKey(const std::string& key) override { key_ = key; }
    void initializeSdk() override;
    void setListenerObject(const std::string& objectName) override { listener_ = objectName; }
    void preloadInterstitial() override;
    [[nodiscard]] bool hasPreloadedInterstitial() const override { return preloaded_; }
    void showInterstitial() override;

private:
    AdStandIns& host_;
    std::string key_;
    std::string listener_;
    bool initialized_ = false;
    bool preloaded_ = false;
    AdStandIns::LoadId load_ = 0;
};

}  // namespace dw
