#pragma once
// ApplovinSdk: what the game calls of the AppLovin SDK: its key, initialisation, the scene
// object that hears its messages, and one preloaded interstitial. Desktop builds run the
// stand-in (StandInApplovin); the phone build puts the real SDK behind the same class
// (docs/ads.md). Main thread only.

#include <string>

namespace dw {

class ApplovinSdk {
public:
    virtual ~ApplovinSdk() = default;
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initializeSdk() = 0;
    /// The scene object (by name) that receives the SDK's messages.
    virtual void setListenerObject(const std::string& objectName) = 0;
    virtual void preloadInterstitial() = 0;
    [[nodiscard]] virtual bool hasPreloadedInterstitial() const = 0;
    virtual void showInterstitial() = 0;
};

}  // namespace dw
