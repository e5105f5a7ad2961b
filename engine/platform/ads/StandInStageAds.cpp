/*
 * Keeps two placements filled and reports how each shown ad ended. initialize() starts a load for
 * both; a failed load starts another, and closing a card loads that placement again, so the cycle
 * runs without further calls. Readiness and pending loads sit in one shared block, which also
 * tells a card's close event whether this object still exists.
 */
#include "engine/platform/ads/StandInStageAds.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/ads/AdNetworkProfile.h"
#include "engine/platform/ads/AdStandIns.h"

namespace dw {

struct StandInStageAds::Placements {
    static constexpr int kCount = 2;
    static constexpr const char* kNames[kCount] = {StageAdsSdk::kDefaultPlacement,
                                                   StandInStageAds::kRewardedPlacement};
    bool ready[kCount] = {false, false};
    AdStandIns::LoadId loads[kCount] = {0, 0};

    static int indexOf(std::string_view placement) {
        // Gives 0 for "video", 1 for "rewardedVideo" and -1 for anything else. The index selects
        // the entry in both arrays.
        for (int i = 0; i < kCount; ++i) {
            if (placement == kNames[i]) return i;
        }
        return -1;
    }
};

StandInStageAds::StandInStageAds(AdStandIns& host)
    : host_(host), placements_(std::make_shared<Placements>()) {}

StandInStageAds::~StandInStageAds() {
    // Load callbacks use this, so both must be cancelled. Destroying placements_ afterwards stops
    // open cards from starting new loads.
    for (AdStandIns::LoadId id : placements_->loads) host_.cancelLoad(id);
}

void StandInStageAds::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    // Must be stored before the loads start, because load() passes it to the host.
    gameId_ = gameId;
    Log::info("Ad stand-in: Stage Ads initialised{}", testMode ? " in test mode" : "");
    for (int i = 0; i < Placements::kCount; ++i) load(i);
}

void StandInStageAds::load(int placement) {
    placements_->ready[placement] = false;
    placements_->loads[placement] = host_.startLoad(
        adnetwork::kStageAds, gameId_, [this, placement](bool filled, const std::string&) {
            placements_->loads[placement] = 0;
            if (filled)
                placements_->ready[placement] = true;
            else
                load(placement);  // the service keeps trying by itself
        });
}

bool StandInStageAds::isReady(std::string_view placement) const {
    int i = Placements::indexOf(placement);
    return i >= 0 && placements_->ready[i];
}

void StandInStageAds::show(std::string_view placement, StageShowOptions options) {
    // Shared so that report can be copied into the close event and still be used here if the card
    // does not open.
    auto result =
        std::make_shared<std::function<void(StageShowResult)>>(std::move(options.resultCallback));
    AdStandIns* host = &host_;
    auto report = [host, result](StageShowResult r) {
        if (*result) host->callBack([result, r] { (*result)(r); });
    };
    int i = Placements::indexOf(placement);
    // Covers unknown names, placements still loading and calls before initialize(). The caller
    // still gets a result.
    if (i < 0 || !placements_->ready[i]) {
        report(StageShowResult::Failed);
        return;
    }
    const bool rewarded = i == Placements::indexOf(kRewardedPlacement);
    AdScreen::CardEvents events;
    std::weak_ptr<Placements> placements = placements_;
    events.closed = [this, report, rewarded, placements, i](bool watchedToEnd) {
        // Closed early, "video" counts as Finished and "rewardedVideo" as Skipped.
        report(!rewarded || watchedToEnd ? StageShowResult::Finished : StageShowResult::Skipped);
        // The weak pointer is checked before this is used: once it has expired, the object is gone
        // and no load may start.
        if (placements.lock()) load(i);  // the next ad of the placement
    };
    if (!host_.screen().openCard(
            rewarded ? AdScreen::Format::Rewarded : AdScreen::Format::Interstitial,
            adnetwork::kStageAds, std::move(events))) {
        report(StageShowResult::Failed);
        return;
    }
    placements_->ready[i] = false;
}

}  // namespace dw
