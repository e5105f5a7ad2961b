#pragma once
// AudienceNetworkSdk: what the game calls of the Audience Network SDK: interstitials that are
// made for a placement, registered with the object that owns them, loaded, shown and disposed
// of. Desktop builds run the stand-in (StandInAudienceNetwork); the phone build puts the real
// SDK behind the same classes (docs/ads.md).
//
// Calls are made on the main thread; listeners are called on the SDK's own thread.

#include <functional>
#include <memory>
#include <string>

namespace dw {

struct AudienceInterstitialListener {
    std::function<void()> interstitialAdDidLoad;
    std::function<void(const std::string& error)> interstitialAdDidFailWithError;
    std::function<void()> interstitialAdWillLogImpression;
    std::function<void()> interstitialAdDidClose;
    std::function<void()> interstitialAdDidClick;
};

class AudienceInterstitialAd {
public:
    virtual ~AudienceInterstitialAd() = default;
    /// Ties the ad to the scene object that owns it (by name).
    virtual void registerOwner(const std::string& ownerName) = 0;
    virtual void setListener(AudienceInterstitialListener listener) = 0;
    virtual void loadAd() = 0;
    /// Shows the loaded ad full screen; false when it had none loaded.
    virtual bool show() = 0;
    /// Frees the ad: no listener is called after this.
    virtual void dispose() = 0;
};

class AudienceNetworkSdk {
public:
    virtual ~AudienceNetworkSdk() = default;
    [[nodiscard]] virtual std::unique_ptr<AudienceInterstitialAd> createInterstitial(
        const std::string& placementId) = 0;
};

}  // namespace dw
