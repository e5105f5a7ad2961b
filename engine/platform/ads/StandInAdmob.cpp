/*
 * Turns AdMob-style calls into loads and cards on the shared AdStandIns host. A load's callback
 * records the outcome in the ad, then passes the news to the listener through the host's callBack.
 * Showing needs a filled load and opens a card on the host's screen, whose events take the same
 * route back. The two full-screen ads keep their listener in a shared holder, so calls under way
 * and open cards can outlast the ad. Banners have no listener and drive a strip on the screen
 * instead.
 */
#include "engine/platform/ads/StandInAdmob.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/platform/ads/AdNetworkProfile.h"
#include "engine/platform/ads/AdStandIns.h"
#include "engine/platform/ads/SdkListener.h"

namespace dw {
namespace {

constexpr int kSmartBannerHeight = 50;  // the smart height on screens up to 720 units tall

class Interstitial final : public AdmobInterstitialAd {
public:
    Interstitial(AdStandIns& host, std::string adUnitId)
        : host_(host), adUnitId_(std::move(adUnitId)) {}
    ~Interstitial() override {
        // Emptying the holder comes first: calls already posted, and a card still open, keep the
        // holder alive and find no functions in it. Cancelling matters because the load callback
        // writes to this object.
        listener_->clear();
        host_.cancelLoad(load_);  // a destroyed ad hears of no load
    }

    void setListener(AdmobInterstitialListener listener) override {
        listener_->set(std::move(listener));
    }

    void loadAd(const AdmobRequest&) override {
        // A new load replaces the pending one and gives up an ad that was already loaded, so
        // isLoaded() is false until the new load fills.
        host_.cancelLoad(load_);
        loaded_ = false;
        load_ =
            host_.startLoad(adnetwork::kAdmob, adUnitId_,
                            [this, listener = listener_](bool filled, const std::string& error) {
                                // The state is set before the listener call is posted, so a
                                // listener told of a fill finds isLoaded() already true. The flag
                                // has no lock, so this callback must run on the thread that calls
                                // isLoaded() and show().
                                loaded_ = filled;
                                load_ = 0;
                                host_.callBack([listener, filled, error] {
                                    // Runs with the holder's mutex held, so a listener must not
                                    // set a new listener on this ad or destroy it from inside the
                                    // call: either would lock the same mutex again.
                                    listener->call([&](AdmobInterstitialListener& l) {
                                        if (filled && l.onAdLoaded) l.onAdLoaded();
                                        if (!filled && l.onAdFailedToLoad)
                                            l.onAdFailedToLoad(error);
                                    });
                                });
                            });
    }

    [[nodiscard]] bool isLoaded() const override { return loaded_; }

    void show() override {
        if (!loaded_) return;
        AdScreen::CardEvents events;
        // The card's events capture the holder and the host, not this, because the ad may be
        // destroyed while its card is open.
        auto listener = listener_;
        AdStandIns* host = &host_;
        events.opened = [host, listener] {
            host->callBack([listener] {
                listener->call([](AdmobInterstitialListener& l) {
                    if (l.onAdOpening) l.onAdOpening();
                });
            });
        };
        events.closed = [host, listener](bool) {
            host->callBack([listener] {
                listener->call([](AdmobInterstitialListener& l) {
                    if (l.onAdClosed) l.onAdClosed();
                });
            });
        };
        // The ad is used up when the card really opens. If the screen refuses, loaded_ stays true
        // and show() can be tried again without a new load.
        if (host_.screen().openCard(AdScreen::Format::Interstitial, adnetwork::kAdmob,
                                    std::move(events)))
            loaded_ = false;
    }

private:
    // Held by reference and used in the destructor, so the host must outlive the ad.
    AdStandIns& host_;
    std::string adUnitId_;
    // Zero means no load is pending.
    AdStandIns::LoadId load_ = 0;
    bool loaded_ = false;
    SdkListenerPtr<AdmobInterstitialListener> listener_ =
        std::make_shared<SdkListener<AdmobInterstitialListener>>();
};

// Works as Interstitial does, but the ad unit comes with each load, so one object can serve
// several units in turn, one at a time.
class Rewarded final : public AdmobRewardedVideo {
public:
    explicit Rewarded(AdStandIns& host) : host_(host) {}
    ~Rewarded() override {
        listener_->clear();
        host_.cancelLoad(load_);  // a destroyed ad hears of no load
    }

    void setListener(AdmobRewardedListener listener) override {
        listener_->set(std::move(listener));
    }

    void loadAd(const AdmobRequest&, const std::string& adUnitId) override {
        host_.cancelLoad(load_);
        loaded_ = false;
        load_ =
            host_.startLoad(adnetwork::kAdmob, adUnitId,
                            [this, listener = listener_](bool filled, const std::string& error) {
                                loaded_ = filled;
                                load_ = 0;
                                host_.callBack([listener, filled, error] {
                                    listener->call([&](AdmobRewardedListener& l) {
                                        if (filled && l.onAdLoaded) l.onAdLoaded();
                                        if (!filled && l.onAdFailedToLoad)
                                            l.onAdFailedToLoad(error);
                                    });
                                });
                            });
    }

    [[nodiscard]] bool isLoaded() const override { return loaded_; }

    void show() override {
        if (!loaded_) return;
        auto listener = listener_;
        AdStandIns* host = &host_;
        // Takes a plain function pointer, so the handlers below cannot capture anything. What
        // outlives show() is just the holder and the host pointer.
        auto relay = [host, listener](void (*pick)(AdmobRewardedListener&)) {
            host->callBack([listener, pick] { listener->call(pick); });
        };
        AdScreen::CardEvents events;
        events.opened = [relay] {
            relay([](AdmobRewardedListener& l) {
                if (l.onAdOpening) l.onAdOpening();
            });
        };
        events.rewarded = [relay] {
            relay([](AdmobRewardedListener& l) {
                if (l.onAdRewarded) l.onAdRewarded();
            });
        };
        // The flag passed on closing is ignored: the reward is reported by the separate rewarded
        // event.
        events.closed = [relay](bool) {
            relay([](AdmobRewardedListener& l) {
                if (l.onAdClosed) l.onAdClosed();
            });
        };
        if (host_.screen().openCard(AdScreen::Format::Rewarded, adnetwork::kAdmob,
                                    std::move(events)))
            loaded_ = false;
    }

private:
    AdStandIns& host_;
    AdStandIns::LoadId load_ = 0;
    bool loaded_ = false;
    SdkListenerPtr<AdmobRewardedListener> listener_ =
        std::make_shared<SdkListener<AdmobRewardedListener>>();
};

class BannerView final : public AdmobBannerView {
public:
    BannerView(AdStandIns& host, std::string adUnitId, AdScreen::BannerSpec spec)
        : host_(host), adUnitId_(std::move(adUnitId)), spec_(spec) {}
    ~BannerView() override { destroy(); }

    void loadAd(const AdmobRequest&) override {
        if (destroyed_) return;
        host_.cancelLoad(load_);
        // The strip shows when the load fills; a failed load shows nothing and says nothing
        // (the game hooks no banner listener).
        load_ =
            host_.startLoad(adnetwork::kAdmob, adUnitId_, [this](bool filled, const std::string&) {
                // Cleared first, so that a later destroy() does not cancel a load that has already
                // ended.
                load_ = 0;
                if (!filled || destroyed_) return;
                // A repeated load reuses the strip, so one view never adds a second one. If hide()
                // came before the fill, the strip is added but kept hidden.
                if (strip_ == 0) strip_ = host_.screen().addBanner(adnetwork::kAdmob, spec_);
                host_.screen().setBannerShown(strip_, !hidden_);
            });
    }

    void hide() override {
        // Remembered even when there is no strip yet, so a load that fills later respects it.
        // Nothing sets it back: a hidden view stays hidden.
        hidden_ = true;
        if (strip_ != 0) host_.screen().setBannerShown(strip_, false);
    }

    void destroy() override {
        // The destructor calls this too, so a second call must do nothing.
        if (destroyed_) return;
        destroyed_ = true;
        host_.cancelLoad(load_);
        if (strip_ != 0) host_.screen().removeBanner(strip_);
        strip_ = 0;
    }

private:
    AdStandIns& host_;
    std::string adUnitId_;
    AdScreen::BannerSpec spec_;
    AdStandIns::LoadId load_ = 0;
    int strip_ = 0;
    bool hidden_ = false;
    bool destroyed_ = false;
};

}  // namespace

StandInAdmob::StandInAdmob(AdStandIns& host) : host_(host) {}

StandInAdmob::~StandInAdmob() = default;

std::unique_ptr<AdmobInterstitialAd> StandInAdmob::createInterstitial(const std::string& adUnitId) {
    return std::make_unique<Interstitial>(host_, adUnitId);
}

AdmobRewardedVideo& StandInAdmob::rewardedVideo() {
    // Created on first use and then shared: every caller gets the same object, with one listener
    // and one loaded ad. The reference is valid as long as this StandInAdmob lives.
    if (!rewarded_) rewarded_ = std::make_unique<Rewarded>(host_);
    return *rewarded_;
}

std::unique_ptr<AdmobBannerView> StandInAdmob::createBanner(const std::string& adUnitId,
                                                            AdmobAdSize size,
                                                            AdmobBannerPlacement placement) {
    AdScreen::BannerSpec spec;
    spec.dockedTop = placement.dockedTop;
    spec.position = {static_cast<float>(placement.x), static_cast<float>(placement.y)};
    // A smart size ignores the given width and height and becomes 0 by 50; a fixed 320 by 100 is
    // passed on unchanged.
    spec.size = size.smart ? Vec2{0.0f, static_cast<float>(kSmartBannerHeight)}
                           : Vec2{static_cast<float>(size.width), static_cast<float>(size.height)};
    return std::make_unique<BannerView>(host_, adUnitId, spec);
}

}  // namespace dw
