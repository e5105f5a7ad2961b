// The Stage Ads adapter: initialisation, shows by readiness, the reward only for a finished
// video, and the readiness check behind StageRewardLoaded.

#include "game/ads/StageInit.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "game/ads/adAvailable.h"

namespace {

using StageInitTest = AdsScene;

TEST_F(StageInitTest, TheServiceIsInitialisedWithTheGameIdInTheSequencersMode) {
    // Each mode gets a run of its own. The false round comes first, so its check that the log
    // lacks the test-mode message cannot meet one left by the true round.
    for (bool testAds : {false, true}) {
        AdsRun run;
        run.useFakes();
        AdsSequence& s = run.open(testAds);
        EXPECT_EQ(run.fakeStage->gameId, s.stageGameId);
        EXPECT_EQ(run.fakeStage->testMode, testAds);
        EXPECT_EQ(dw::Log::contains("Stage Test_Ads"), testAds);
    }
}

TEST_F(StageInitTest, OnlyAFinishedRewardedVideoIsRewardedThoughASkippedOneWasShown) {
    useFakes();
    int rewards = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.addListener([&] { ++rewards; });
    AdsSequence& s = open();
    // Nothing is ready yet, so both shows must be refused before they reach the SDK: the list of
    // shown placements below has no trace of them.
    EXPECT_FALSE(s.stage->Show());
    EXPECT_FALSE(s.stage->ShowRewardedAd("rewardedVideo"));
    fakeStage->ready = {"video", "rewardedVideo"};
    EXPECT_TRUE(s.stage->Show());
    for (auto result : {dw::StageShowResult::Skipped, dw::StageShowResult::Failed,
                        dw::StageShowResult::Finished}) {
        EXPECT_TRUE(s.stage->ShowRewardedAd("rewardedVideo"));
        // Copied out of lastOptions, which the next show overwrites, so every result goes to the
        // callback of its own show.
        auto callback = fakeStage->lastOptions.resultCallback;
        fromSdkThread([&] { callback(result); });
        // The result came on another thread; the reward is counted only after a frame has run on
        // the main thread.
        frames(1);
    }
    EXPECT_EQ(fakeStage->shown, (std::vector<std::string>{"video", "rewardedVideo", "rewardedVideo",
                                                          "rewardedVideo"}));
    EXPECT_EQ(rewards, 1);
}

// With only "video" ready the first check succeeds. The rewarded show is then refused but still
// changes the placement being asked about, so the same ready list now gives "Failed" until
// "rewardedVideo" is listed.
TEST_F(StageInitTest, TheReadinessCheckAsksTheDefaultPlacementUntilARewardedShowNamedOne) {
    useFakes();
    AdsSequence& s = open();
    fakeStage->ready = {"video"};
    s.stage->Loadreward();
    EXPECT_EQ(adAvailable::StageRewardLoaded, "Loaded");
    EXPECT_FALSE(s.stage->ShowRewardedAd("rewardedVideo"));
    s.stage->Loadreward();
    EXPECT_EQ(adAvailable::StageRewardLoaded, "Failed");
    fakeStage->ready = {"rewardedVideo"};
    s.stage->Loadreward();
    EXPECT_EQ(adAvailable::StageRewardLoaded, "Loaded");
}

}  // namespace
