/*
 * Takes one interstitial at a time from creation through loading to showing. Init_Fb replaces the
 * current ad and starts a load, the load handler sets isLoaded, and ShowInterstitial tests that
 * flag before it shows. A show that finds nothing loaded calls Init_Fb again, which is also how a
 * failed load gets another try. SDK events reach the handlers through callbacks_ and count only
 * while their ad's number equals generation_.
 */
#include "game/ads/FacebookInit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsSequence.h"

FacebookInit::FacebookInit(dw::AudienceNetworkSdk& sdk, dw::MainThreadQueuePtr queue)
    : sdk_(sdk), callbacks_(std::move(queue)) {}

void FacebookInit::Init_Fb(const std::string& id) {
    if (interstitialAd) {
        interstitialAd->dispose();
        interstitialAd.reset();
    }
    // ShowInterstitial passes Unit_id itself as `id`; the conditional builds a separate string
    // first, so the assignment does not read what it overwrites.
    Unit_id = AdsSequence::testMode() ? kTestPlacementId : id;
    // The new interstitial has not loaded: a show before its load ends finds nothing to show.
    isLoaded = false;
    interstitialAd = sdk_.createInterstitial(Unit_id);
    if (AdsSequence* sequencer = AdsSequence::instance.get())
        interstitialAd->registerOwner(sequencer->object().name());
    // Only the current interstitial is heard: a late call of a disposed one changes nothing.
    const int current = ++generation_;
    auto heard = [this, current](void (FacebookInit::*handler)()) {
        // The first ad carries number 1; once a second Init_Fb raises generation_ to 2, a queued
        // call that carries 1 fails the test below.
        return callbacks_.wrap([this, current, handler] {
            if (current == generation_) (this->*handler)();
        });
    };
    dw::AudienceInterstitialListener listener;
    listener.interstitialAdDidLoad = heard(&FacebookInit::HandleInterstitialAdDidLoad);
    listener.interstitialAdDidFailWithError =
        callbacks_.wrap<const std::string&>([this, current](const std::string& error) {
            if (current == generation_) HandleInterstitialAdDidFailWithError(error);
        });
    listener.interstitialAdWillLogImpression =
        heard(&FacebookInit::HandleInterstitialAdWillLogImpression);
    listener.interstitialAdDidClose = heard(&FacebookInit::HandleinterstitialAdDidClose);
    listener.interstitialAdDidClick = heard(&FacebookInit::HandleInterstitialAdDidClick);
    // Set before the load starts, so that the load's outcome has a handler to go to.
    interstitialAd->setListener(std::move(listener));
    interstitialAd->loadAd();
}

bool FacebookInit::ShowInterstitial() {
    if (!isLoaded || !interstitialAd) {
        Init_Fb(Unit_id);
        return false;
    }
    dw::Log::info("2");
    return interstitialAd->show();
}

void FacebookInit::HandleInterstitialAdDidLoad() {
    isLoaded = true;
}

void FacebookInit::HandleInterstitialAdDidFailWithError(const std::string& error) {
    // isLoaded stays false, so the next ShowInterstitial makes a new ad.
    dw::Log::info("{}", error);
}

void FacebookInit::HandleInterstitialAdWillLogImpression() {
    Init_Fb(Unit_id);  // the next interstitial, loading while this one shows
    dw::Log::info("show");
}

void FacebookInit::HandleinterstitialAdDidClose() {}

void FacebookInit::HandleInterstitialAdDidClick() {}
