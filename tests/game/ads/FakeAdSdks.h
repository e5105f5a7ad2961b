/*
 * Stands in for the three ad SDKs by writing down what the adapters ask and answering from plain
 * fields that a test sets. No load or show here ever calls a listener or changes readiness by
 * itself: a test sets the flags, then fires the stored listener, usually through fromSdkThread,
 * and runs a frame before it looks at the adapter. Records of banners and Audience Network
 * interstitials are shared between the fake SDK and the ad object, so they can still be read once
 * the adapter has dropped the ad. AdMob interstitials are reached through plain pointers and last
 * only as long as the adapter keeps them.
 */
#pragma once
// Recording SDKs for the adapters' tests: they keep every call the adapter makes (ids, requests,
// sizes, placements) and let the test say what is loaded and fire the listeners, from another
// thread as a real SDK would.

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/ads/AdmobSdk.h"
#include "engine/platform/ads/AudienceNetworkSdk.h"
#include "engine/platform/ads/StageAdsSdk.h"

/// Runs `fn` on a thread of its own and waits for it, as an SDK's callback thread would call.
template <class Fn>
void fromSdkThread(Fn fn) {
    // The join makes the call synchronous: when it returns, fn has finished and its writes are
    // visible to the test, so fn may capture locals by reference. Work that the adapter passes on
    // to the main thread still needs a frame after this.
    std::thread(std::move(fn)).join();
}

// loadAd() leaves loaded as it is and show() does not use it up, so a test must set the flag
// itself to imitate a finished load or a spent ad.
struct FakeAdmobInterstitial : dw::AdmobInterstitialAd {
    std::string adUnitId;
    dw::AdmobInterstitialListener listener;
    std::vector<dw::AdmobRequest> loads;
    bool loaded = false;
    int shows = 0;
    void setListener(dw::AdmobInterstitialListener l) override { listener = std::move(l); }
    void loadAd(const dw::AdmobRequest& r) override { loads.push_back(r); }
    [[nodiscard]] bool isLoaded() const override { return loaded; }
    void show() override { ++shows; }
};

struct FakeAdmobRewarded : dw::AdmobRewardedVideo {
    dw::AdmobRewardedListener listener;
    std::vector<std::string> loads;  // ad unit of each load
    bool loaded = false;
    int shows = 0;
    void setListener(dw::AdmobRewardedListener l) override { listener = std::move(l); }
    void loadAd(const dw::AdmobRequest&, const std::string& unit) override {
        loads.push_back(unit);
    }
    [[nodiscard]] bool isLoaded() const override { return loaded; }
    void show() override { ++shows; }
};

// The view holds nothing but its shared Log, which lets a test read hidden and destroyed after the
// adapter has released the view.
struct FakeAdmobBanner : dw::AdmobBannerView {
    struct Log {
        std::string adUnitId;
        dw::AdmobAdSize size;
        dw::AdmobBannerPlacement placement;
        int loads = 0;
        bool hidden = false;
        bool destroyed = false;
    };
    std::shared_ptr<Log> log;
    explicit FakeAdmobBanner(std::shared_ptr<Log> l) : log(std::move(l)) {}
    void loadAd(const dw::AdmobRequest&) override { ++log->loads; }
    void hide() override { log->hidden = true; }
    void destroy() override { log->destroyed = true; }
};

struct FakeAdmob : dw::AdmobSdk {
    // Creation order; an entry may be read only while the adapter still holds that ad, since
    // nothing removes it from the list when the ad is deleted.
    std::vector<FakeAdmobInterstitial*> interstitials;  // owned by the adapter
    FakeAdmobRewarded rewarded;
    std::vector<std::shared_ptr<FakeAdmobBanner::Log>> banners;

    std::unique_ptr<dw::AdmobInterstitialAd> createInterstitial(const std::string& id) override {
        auto ad = std::make_unique<FakeAdmobInterstitial>();
        ad->adUnitId = id;
        // The raw pointer stays good after the return, because moving the unique_ptr hands over
        // ownership without moving the object.
        interstitials.push_back(ad.get());
        return ad;
    }
    // One video object serves every caller and lives inside this fake, so the fake must outlive
    // the adapter that uses it.
    dw::AdmobRewardedVideo& rewardedVideo() override { return rewarded; }
    std::unique_ptr<dw::AdmobBannerView> createBanner(const std::string& id, dw::AdmobAdSize size,
                                                      dw::AdmobBannerPlacement at) override {
        auto log = std::make_shared<FakeAdmobBanner::Log>();
        log->adUnitId = id;
        log->size = size;
        log->placement = at;
        // The list keeps one reference to the log and the view gets the other, so the record lives
        // on after the view.
        banners.push_back(log);
        return std::make_unique<FakeAdmobBanner>(log);
    }
};

struct FakeStage : dw::StageAdsSdk {
    std::string gameId;
    bool testMode = false;
    int initializations = 0;
    std::vector<std::string> ready;  // placements ready now
    std::vector<std::string> shown;
    // Holds the options of the latest show only; a test that needs an earlier result callback has
    // to copy it before the next show.
    dw::StageShowOptions lastOptions;
    void initialize(const std::string& id, bool test) override {
        gameId = id;
        testMode = test;
        ++initializations;
    }
    // Compares whole names, so a placement counts as ready only if the adapter passes exactly the
    // name the test listed. Showing it does not take it off the list.
    [[nodiscard]] bool isReady(std::string_view placement) const override {
        for (const auto& p : ready) {
            if (p == placement) return true;
        }
        return false;
    }
    void show(std::string_view placement, dw::StageShowOptions options) override {
        shown.emplace_back(placement);
        lastOptions = std::move(options);
    }
};

/// What the adapter did with one interstitial; it outlives the interstitial.
struct FakeAudienceState {
    std::string placementId;
    std::string owner;
    dw::AudienceInterstitialListener listener;
    int loads = 0;
    // True from the start, even before a load has been answered, so a show refused while this
    // holds was refused by the adapter and not by the SDK.
    bool canShow = true;
    int shows = 0;
    bool disposed = false;
};

struct FakeAudienceInterstitial : dw::AudienceInterstitialAd {
    std::shared_ptr<FakeAudienceState> state;
    explicit FakeAudienceInterstitial(std::shared_ptr<FakeAudienceState> s) : state(std::move(s)) {}
    void registerOwner(const std::string& o) override { state->owner = o; }
    void setListener(dw::AudienceInterstitialListener l) override {
        // Kept in the shared state rather than in the ad, so a test can still fire a callback that
        // arrives after the ad has been disposed of.
        state->listener = std::move(l);
    }
    void loadAd() override { ++state->loads; }
    bool show() override {
        // Counted before the answer, so shows includes the attempts that canShow turns down.
        ++state->shows;
        return state->canShow;
    }
    void dispose() override { state->disposed = true; }
};

struct FakeAudience : dw::AudienceNetworkSdk {
    // Oldest first: each replacement the adapter makes is appended, so the size tells how often it
    // started afresh.
    std::vector<std::shared_ptr<FakeAudienceState>> made;
    std::unique_ptr<dw::AudienceInterstitialAd> createInterstitial(const std::string& id) override {
        auto state = std::make_shared<FakeAudienceState>();
        state->placementId = id;
        made.push_back(state);
        return std::make_unique<FakeAudienceInterstitial>(state);
    }
};
