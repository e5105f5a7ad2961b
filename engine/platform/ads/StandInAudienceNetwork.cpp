/*
 * Makes interstitials that load through the AdStandIns host and show as cards on its screen. Load
 * results and card events are posted through the host's callBack to a listener holder shared with
 * the ad, so they may arrive after the ad has gone. An ad goes from loading to loaded to shown and
 * can then be loaded again, until dispose() ends it for good.
 */
#include "engine/platform/ads/StandInAudienceNetwork.h"

#include <string>
#include <utility>

#include "engine/platform/ads/AdNetworkProfile.h"
#include "engine/platform/ads/AdStandIns.h"
#include "engine/platform/ads/SdkListener.h"

namespace dw {
namespace {

using Listener = AudienceInterstitialListener;

class Interstitial final : public AudienceInterstitialAd {
public:
    Interstitial(AdStandIns& host, std::string placementId)
        : host_(host), placementId_(std::move(placementId)) {}
    ~Interstitial() override { dispose(); }

    void registerOwner(const std::string& ownerName) override { owner_ = ownerName; }

    void setListener(Listener listener) override {
        // A listener set after dispose() is dropped; otherwise it would refill the holder that
        // dispose() emptied, and late calls would reach it.
        if (!disposed_) listener_->set(std::move(listener));
    }

    void loadAd() override {
        if (disposed_) return;
        // One load at a time: a second call drops the pending load and any ad already loaded.
        host_.cancelLoad(load_);
        loaded_ = false;
        load_ =
            host_.startLoad(adnetwork::kAudienceNetwork, placementId_,
                            [this, listener = listener_](bool filled, const std::string& error) {
                                // Both members are updated before the listener call is posted, so
                                // a listener that hears of the load can rely on show() having an
                                // ad.
                                load_ = 0;
                                loaded_ = filled;
                                host_.callBack([listener, filled, error] {
                                    listener->call([&](Listener& l) {
                                        if (filled && l.interstitialAdDidLoad)
                                            l.interstitialAdDidLoad();
                                        if (!filled && l.interstitialAdDidFailWithError)
                                            l.interstitialAdDidFailWithError(error);
                                    });
                                });
                            });
    }

    bool show() override {
        if (disposed_ || !loaded_) return false;
        auto listener = listener_;
        AdStandIns* host = &host_;
        // Copied into each card event. It holds the listener holder and the host but not this, so
        // a card may close after its ad was destroyed.
        auto relay = [host, listener](void (*pick)(Listener&)) {
            host->callBack([listener, pick] { listener->call(pick); });
        };
        AdScreen::CardEvents events;
        // The impression is reported when the card opens, not when it closes.
        events.opened = [relay] {
            relay([](Listener& l) {
                if (l.interstitialAdWillLogImpression) l.interstitialAdWillLogImpression();
            });
        };
        events.closed = [relay](bool) {
            relay([](Listener& l) {
                if (l.interstitialAdDidClose) l.interstitialAdDidClose();
            });
        };
        // False here means the screen refused the card. The ad stays loaded, so the caller can try
        // again later.
        if (!host_.screen().openCard(AdScreen::Format::Interstitial, adnetwork::kAudienceNetwork,
                                     std::move(events)))
            return false;
        loaded_ = false;
        return true;
    }

    void dispose() override {
        // Makes an explicit dispose() followed by the destructor harmless.
        if (disposed_) return;
        disposed_ = true;
        loaded_ = false;
        // Waits for a listener call in progress to finish, since both take the holder's mutex.
        // Calls posted earlier but not yet run then find nothing to call.
        listener_->clear();
        host_.cancelLoad(load_);
        load_ = 0;
    }

private:
    AdStandIns& host_;
    std::string placementId_;
    std::string owner_;
    AdStandIns::LoadId load_ = 0;
    bool loaded_ = false;
    bool disposed_ = false;
    SdkListenerPtr<Listener> listener_ = std::make_shared<SdkListener<Listener>>();
};

}  // namespace

std::unique_ptr<AudienceInterstitialAd> StandInAudienceNetwork::createInterstitial(
    const std::string& placementId) {
    return std::make_unique<Interstitial>(host_, placementId);
}

}  // namespace dw
