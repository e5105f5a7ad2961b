/*
 * Keeps one AdMob interstitial loaded ahead of need. RequestInterstitial makes the ad object,
 * attaches the listener and starts the first load; ShowAdmob then either shows what is loaded or
 * starts another load and reports false. The SDK's events come back through callbacks_, and the
 * close event starts the next load, so the same object serves one show after another.
 */
#include "game/ads/AdmobInit.h"

#include "engine/core/Log.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/CreateAdRequest.h"

AdmobInit::AdmobInit(dw::AdmobSdk& sdk, dw::MainThreadQueuePtr queue)
    : sdk_(sdk), callbacks_(std::move(queue)) {}

void AdmobInit::initialize(const std::string& id) {
    RequestInterstitial(id);
}

void AdmobInit::RequestInterstitial(const std::string& adUnitId) {
    // The test unit replaces adUnitId here, so callers pass the real id in either mode. Assigning
    // to interstitial also destroys the object of an earlier request.
    if (AdsSequence::testMode()) {
        dw::Log::info("Admob interstial Test_Ads");
        interstitial = sdk_.createInterstitial(kTestInterstitialId);
    } else {
        interstitial = sdk_.createInterstitial(adUnitId);
    }
    dw::AdmobInterstitialListener listener;
    listener.onAdLoaded = callbacks_.wrap([this] { HandleInterstitialLoaded(); });
    listener.onAdFailedToLoad = callbacks_.wrap<const std::string&>(
        [this](const std::string& message) { HandleInterstitialFailedToLoad(message); });
    listener.onAdOpening = callbacks_.wrap([this] { HandleInterstitialOpened(); });
    listener.onAdClosed = callbacks_.wrap([this] { HandleInterstitialClosed(); });
    listener.onAdLeavingApplication =
        callbacks_.wrap([this] { HandleInterstitialLeftApplication(); });
    // The listener goes on before loadAd, so the result of this first load already reaches the
    // handlers.
    interstitial->setListener(std::move(listener));
    interstitial->loadAd(CreateAdRequest());
}

bool AdmobInit::ShowAdmob() {
    if (!interstitial) return false;
    if (interstitial->isLoaded()) {
        interstitial->show();
        return true;
    }
    // The caller gets false at once and can try another network; this load serves a later show.
    interstitial->loadAd(CreateAdRequest());
    return false;
}

void AdmobInit::HandleInterstitialLoaded() {
    dw::Log::info("HandleInterstitialLoaded event received");
}

// A failed load is only logged here; the next ShowAdmob finds nothing loaded and asks again.
void AdmobInit::HandleInterstitialFailedToLoad(const std::string& message) {
    dw::Log::info("HandleInterstitialFailedToLoad event received with message: {}", message);
}

void AdmobInit::HandleInterstitialOpened() {
    dw::Log::info("HandleInterstitialOpened event received");
}

void AdmobInit::HandleInterstitialClosed() {
    dw::Log::info("HandleInterstitialClosed event received");
    if (interstitial) interstitial->loadAd(CreateAdRequest());
}

void AdmobInit::HandleInterstitialLeftApplication() {
    dw::Log::info("HandleInterstitialLeftApplication event received");
}
