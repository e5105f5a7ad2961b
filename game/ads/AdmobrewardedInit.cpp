/*
 * Drives the SDK's one rewarded video and keeps a status string that says how its last load went.
 * Every load goes through Requestrewarded, whether it comes from start-up, a show, an opened video
 * or Loadreward. Load results arrive through callbacks_ and overwrite AdmobRewardLoaded, which
 * AdsSequence::LoadRewarded reads to decide on a reload. A watched video is passed on to the live
 * sequencer.
 */
#include "game/ads/AdmobrewardedInit.h"

#include "engine/core/Log.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/CreateAdRequest.h"
#include "game/ads/adAvailable.h"

AdmobrewardedInit::AdmobrewardedInit(dw::AdmobSdk& sdk, dw::MainThreadQueuePtr queue)
    : sdk_(sdk), callbacks_(std::move(queue)) {}

void AdmobrewardedInit::initialize(const std::string& id) {
    // Kept because later loads, from ShowAdmob and from the opened event, have no id passed to
    // them.
    adID = id;
    // This call also sets rewarded, which is null until then and is dereferenced below for
    // setListener.
    Requestrewarded(id);
    dw::AdmobRewardedListener listener;
    listener.onAdLoaded = callbacks_.wrap([this] { HandlerewardedLoaded(); });
    listener.onAdFailedToLoad = callbacks_.wrap<const std::string&>(
        [this](const std::string& message) { HandlerewardedFailedToLoad(message); });
    listener.onAdOpening = callbacks_.wrap([this] { HandlerewardedOpened(); });
    listener.onAdRewarded = callbacks_.wrap([this] { HandleRewardBasedVideoRewarded(); });
    listener.onAdClosed = callbacks_.wrap([this] { HandlerewardedClosed(); });
    listener.onAdLeavingApplication = callbacks_.wrap([this] { HandlerewardedLeftApplication(); });
    rewarded->setListener(std::move(listener));
}

void AdmobrewardedInit::Requestrewarded(const std::string& adUnitId) {
    // The SDK hands out a reference to an object it owns, so the pointer is not deleted here.
    rewarded = &sdk_.rewardedVideo();
    rewarded->loadAd(CreateAdRequest(), adUnitId);
}

void AdmobrewardedInit::Loadreward() {
    if (AdsSequence::testMode()) {
        dw::Log::info("Admob Rewarded Test_Ads");
        Requestrewarded(kTestRewardedId);
    } else if (!rewarded || !rewarded->isLoaded()) {
        Requestrewarded(adID);
    }
    // The status goes from "Failed" to "called", and a load result later replaces it. Since
    // LoadRewarded acts on "Failed" alone, periodic calls do not pile up requests while one is
    // pending.
    adAvailable::setStatus(adAvailable::AdmobRewardLoaded, adAvailable::kCalled);
}

bool AdmobrewardedInit::ShowAdmob() {
    if (!rewarded) return false;
    if (rewarded->isLoaded()) {
        rewarded->show();
        return true;
    }
    Requestrewarded(adID);
    return false;
}

void AdmobrewardedInit::HandlerewardedLoaded() {
    dw::Log::info("HandlerewardedLoaded event received");
    adAvailable::setStatus(adAvailable::AdmobRewardLoaded, adAvailable::kLoaded);
}

void AdmobrewardedInit::HandlerewardedFailedToLoad(const std::string& message) {
    dw::Log::info("HandlerewardedFailedToLoad event received with message: {}", message);
    adAvailable::setStatus(adAvailable::AdmobRewardLoaded, adAvailable::kFailed);
}

void AdmobrewardedInit::HandlerewardedOpened() {
    dw::Log::info("HandlerewardedOpened event received");
    Requestrewarded(adID);  // the next video, ready for the next show
}

// The reward is reported here and not on close, so a video closed early earns nothing. The
// sequencer is looked up at this moment because it may be gone by the time the event arrives.
void AdmobrewardedInit::HandleRewardBasedVideoRewarded() {
    if (AdsSequence* sequencer = AdsSequence::instance.get())
        sequencer->onRewardedVideoAdCompleted();
}

void AdmobrewardedInit::HandlerewardedClosed() {
    dw::Log::info("HandlerewardedClosed event received");
}

void AdmobrewardedInit::HandlerewardedLeftApplication() {
    dw::Log::info("HandlerewardedLeftApplication event received");
}
