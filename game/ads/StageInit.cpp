/*
 * Passes show requests to the Stage Ads SDK after a readiness check and brings the outcome of a
 * rewarded video back to AdsSequence. ShowRewardedAd remembers its placement in Zone, and
 * Loadreward later reports on that same placement through the adAvailable status.
 */
#include "game/ads/StageInit.h"

#include "engine/core/Log.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"

StageInit::StageInit(dw::StageAdsSdk& sdk, dw::MainThreadQueuePtr queue)
    : sdk_(sdk), callbacks_(std::move(queue)) {}

void StageInit::initialize(const std::string& id) {
    if (AdsSequence::testMode()) {
        dw::Log::info("Stage Test_Ads");
        sdk_.initialize(id, true);
    } else {
        sdk_.initialize(id, false);
    }
}

bool StageInit::Show() {
    if (!sdk_.isReady()) return false;
    sdk_.show();
    return true;
}

bool StageInit::ShowRewardedAd(const std::string& zone) {
    // Stored before the readiness test, so a placement that was refused is the one Loadreward
    // checks next.
    Zone = zone;
    dw::StageShowOptions options;
    // The result arrives through callbacks_, so HandleShowResult runs on the main thread and not
    // at all once this adapter is gone.
    options.resultCallback = callbacks_.wrap<dw::StageShowResult>(
        [this](dw::StageShowResult result) { HandleShowResult(result); });
    if (!sdk_.isReady(zone)) return false;
    sdk_.show(zone, std::move(options));
    return true;
}

void StageInit::HandleShowResult(dw::StageShowResult result) {
    if (result != dw::StageShowResult::Finished) return;  // skipped or failed: no reward
    if (AdsSequence* sequencer = AdsSequence::instance.get())
        sequencer->onRewardedVideoAdCompleted();
}

void StageInit::Loadreward() {
    // Zone is empty until the first ShowRewardedAd, and dereferencing it then would be undefined,
    // hence the check without a placement.
    const bool ready = Zone ? sdk_.isReady(*Zone) : sdk_.isReady();
    adAvailable::setStatus(adAvailable::StageRewardLoaded,
                           ready ? adAvailable::kLoaded : adAvailable::kFailed);
}
