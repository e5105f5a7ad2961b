// Stage Ads' stand-in: it keeps its placements loaded by itself and reports how a shown ad
// ended.

#include "engine/platform/ads/StandInStageAds.h"

#include <gtest/gtest.h>

#include "StandInRun.h"
#include "engine/ui/EventSystem.h"

namespace dw {
namespace {

// Stage Ads reports a shown ad through one result callback passed with each show(), so the tests
// record results in place of listener events.
class StandInStageAdsTest : public StandInRun {
protected:
    StageShowOptions record(Heard& heard) {
        StageShowOptions o;
        o.resultCallback = [&heard](StageShowResult r) {
            heard.add(r == StageShowResult::Finished  ? "finished"
                      : r == StageShowResult::Skipped ? "skipped"
                                                      : "failed");
        };
        return o;
    }
    // Needs a card whose close button already accepts clicks. A failed ASSERT leaves only this
    // helper, not the test that called it, so the test's later checks still run.
    void close() {
        ASSERT_TRUE(rt.service<EventSystem>().clickObject("AdCloseButton"));
        frames(1);
    }
};

TEST_F(StandInStageAdsTest, NothingIsReadyBeforeInitialisationThenBothPlacementsLoadByThemselves) {
    configure(everyNetwork(1.0f, 0.5f));
    StageAdsSdk& stage = sdks().stageAds();
    EXPECT_FALSE(stage.isReady());
    stage.initialize("game", true);
    // No load call is made anywhere: initialize() alone starts the loads, and 16 frames later they
    // have filled.
    advance(0.5f);
    EXPECT_TRUE(stage.isReady());
    EXPECT_TRUE(stage.isReady(StandInStageAds::kRewardedPlacement));
    EXPECT_FALSE(stage.isReady("other"));

    Heard heard;
    stage.show(StandInStageAds::kRewardedPlacement, record(heard));
    EXPECT_FALSE(stage.isReady(StandInStageAds::kRewardedPlacement));
    advance(1.0f);
    close();  // skipped
    // The placement's next load takes another 0.5 s. Without this wait the second show() would
    // find nothing ready.
    advance(0.5f);
    EXPECT_TRUE(stage.isReady(StandInStageAds::kRewardedPlacement));  // loaded its next
    stage.show(StandInStageAds::kRewardedPlacement, record(heard));
    advance(5.0f);
    frames(1);
    close();
    // An unknown placement still gets its callback, with a failure, and no frame has to run for
    // it.
    stage.show("other", record(heard));
    EXPECT_EQ(heard.list(), (std::vector<std::string>{"skipped", "finished", "failed"}));
}

TEST_F(StandInStageAdsTest, APlacementThatFailsToFillIsTriedAgainUntilItFills) {
    configure(everyNetwork(0.0f, 0.5f));
    StageAdsSdk& stage = sdks().stageAds();
    stage.initialize("game", false);
    // 2 s hold four rounds of 0.5 s, at most 8 failures for the two placements. Asking for 6, or
    // three rounds, leaves room for frames that pass between a failure and the next try.
    advance(2.0f);
    EXPECT_FALSE(stage.isReady());
    ASSERT_EQ(host().counts().size(), 1u);
    EXPECT_GE(host().counts()[0].failed, 6);  // two placements, every 0.5 s
    configure(everyNetwork(1.0f, 0.5f));
    // Twice the load time: enough for a load begun under the old profile to end and for a new one
    // to fill.
    advance(1.0f);
    EXPECT_TRUE(stage.isReady());
}

}  // namespace
}  // namespace dw
