// The Audience Network adapter: a fresh interstitial at start, after each impression and on
// each show that found none loaded; only a loaded one counts as shown.

#include "game/ads/FacebookInit.h"

#include <gtest/gtest.h>

#include "AdsScene.h"

namespace {

using FacebookInitTest = AdsScene;

TEST_F(FacebookInitTest, TheInterstitialUsesThePlacementOrInTestModeTheTestPlacement) {
    for (bool testAds : {false, true}) {
        AdsRun run;
        run.useFakes();
        AdsSequence& s = run.open(testAds);
        ASSERT_EQ(run.fakeAudience->made.size(), 1u);
        FakeAudienceState& ad = *run.fakeAudience->made[0];
        EXPECT_EQ(ad.placementId, testAds ? FacebookInit::kTestPlacementId : s.facebookPlacementId);
        EXPECT_EQ(s.fb->Unit_id, ad.placementId);
        EXPECT_EQ(ad.owner, "AdsSequence");
        EXPECT_EQ(ad.loads, 1);
    }
}

TEST_F(FacebookInitTest, AShowBeforeALoadStartsAFreshInterstitialAndOnlyALoadedOneShows) {
    useFakes();
    AdsSequence& s = open();
    EXPECT_FALSE(s.fb->ShowInterstitial());
    ASSERT_EQ(fakeAudience->made.size(), 2u);
    EXPECT_TRUE(fakeAudience->made[0]->disposed);
    FakeAudienceState& second = *fakeAudience->made[1];
    EXPECT_EQ(second.loads, 1);

    fromSdkThread([&] { second.listener.interstitialAdDidLoad(); });
    frames(1);
    EXPECT_TRUE(s.fb->isLoaded);
    EXPECT_TRUE(s.fb->ShowInterstitial());
    EXPECT_TRUE(dw::Log::contains("2"));
    EXPECT_EQ(second.shows, 1);

    // The impression makes the next interstitial; until it loads there is nothing to show.
    fromSdkThread([&] { second.listener.interstitialAdWillLogImpression(); });
    frames(1);
    EXPECT_TRUE(dw::Log::contains("show"));
    ASSERT_EQ(fakeAudience->made.size(), 3u);
    EXPECT_FALSE(s.fb->isLoaded);
    EXPECT_FALSE(s.fb->ShowInterstitial());
    EXPECT_EQ(fakeAudience->made.size(), 4u);
}

TEST_F(FacebookInitTest, AFailedLoadLogsTheErrorAndALateCallOfADisposedInterstitialIsNotHeard) {
    useFakes();
    AdsSequence& s = open();
    FakeAudienceState& first = *fakeAudience->made[0];
    auto lateLoad = first.listener.interstitialAdDidLoad;
    fromSdkThread([&] { first.listener.interstitialAdDidFailWithError("No fill (1001)"); });
    frames(1);
    EXPECT_TRUE(dw::Log::contains("No fill (1001)"));
    EXPECT_FALSE(s.fb->ShowInterstitial());  // replaces the first
    EXPECT_FALSE(s.fb->isLoaded);
    fromSdkThread([&] { lateLoad(); });  // the first one's load, already on its way
    frames(1);
    EXPECT_FALSE(s.fb->isLoaded);
}

}  // namespace
