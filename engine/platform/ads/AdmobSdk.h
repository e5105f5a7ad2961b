#pragma once
// AdmobSdk: what the game calls of the AdMob SDK: interstitials, the single rewarded-video
// object, and banner views. Desktop builds run the stand-in (StandInAdmob); the phone build puts
// the real SDK behind the same classes (docs/ads.md).
//
// Every call is made on the main thread. Listeners are called on the SDK's own thread: they
// must hand the call over to the main thread before they touch game state.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dw {

/// An ad request: targeting tags and extra key-value pairs passed to the network.
struct AdmobRequest {
    bool tagForChildDirectedTreatment = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

/// A banner's size in density-independent pixels; a smart banner spans the screen's width and
/// takes its height from the screen's.
struct AdmobAdSize {
    int width = 320;
    int height = 50;
    bool smart = false;
    static AdmobAdSize custom(int width, int height) { return {width, height, false}; }
    static AdmobAdSize smartBanner() { return {0, 0, true}; }
};

/// Where a banner sits: its top-left corner at a point from the screen's top-left, or docked
/// at the top edge.
struct AdmobBannerPlacement {
    bool dockedTop = false;
    int x = 0;
    int y = 0;
    static AdmobBannerPlacement at(int x, int y) { return {false, x, y}; }
    static AdmobBannerPlacement top() { return {true, 0, 0}; }
};

struct AdmobInterstitialListener {
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

class AdmobInterstitialAd {
public:
    virtual ~AdmobInterstitialAd() = default;
    /// Replaces the listener; after the ad is destroyed no listener is called.
    virtual void setListener(AdmobInterstitialListener listener) = 0;
    /// Starts loading (a load under way starts again).
    virtual void loadAd(const AdmobRequest& request) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    /// Shows the loaded ad full screen (nothing when none is loaded). An ad shows once.
    virtual void show() = 0;
};

struct AdmobRewardedListener {
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    /// The player watched the video to the end.
    std::function<void()> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

class AdmobRewardedVideo {
public:
    virtual ~AdmobRewardedVideo() = default;
    virtual void setListener(AdmobRewardedListener listener) = 0;
    virtual void loadAd(const AdmobRequest& request, const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class AdmobBannerView {
public:
    /// Destroying the object removes the banner too.
    virtual ~AdmobBannerView() = default;
    /// Loads a banner; it shows as soon as it has loaded, unless hidden.
    virtual void loadAd(const AdmobRequest& request) = 0;
    virtual void hide() = 0;
    /// Removes the banner for good.
    virtual void destroy() = 0;
};

class AdmobSdk {
public:
    virtual ~AdmobSdk() = default;
    [[nodiscard]] virtual std::unique_ptr<AdmobInterstitialAd> createInterstitial(
        const std::string& adUnitId) = 0;
    /// The SDK's single rewarded-video object.
    [[nodiscard]] virtual AdmobRewardedVideo& rewardedVideo() = 0;
    [[nodiscard]] virtual std::unique_ptr<AdmobBannerView> createBanner(
        const std::string& adUnitId, AdmobAdSize size, AdmobBannerPlacement placement) = 0;
};

}  // namespace dw
