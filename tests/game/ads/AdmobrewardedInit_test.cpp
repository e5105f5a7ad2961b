// The AdMob rewarded-video adapter: its units, its reload rules and the status it records, and
// the reward it passes on.

#include "game/ads/AdmobrewardedInit.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "game/ads/adAvailable.h"

namespace {

using AdmobrewardedInitTest = AdsScene;

TEST_F(AdmobrewardedInitTest, TheFirstLoadUsesTheGamesUnitAndTestModeReloadsTheTestUnit) {
    useFakes();
    AdsSequence& s = open(true);
    FakeAdmobRewarded& video = fakeAdmob->rewarded;
    ASSERT_EQ(video.loads.size(), 1u);
    EXPECT_EQ(video.loads[0], s.admobRewardedId);  // test mode is not asked at start
    s.admobrewarded->Loadreward();
    // In test mode the reload goes to the test unit, while the load at start used the game's own.
    EXPECT_EQ(video.loads.back(), AdmobrewardedInit::kTestRewardedId);
    EXPECT_TRUE(dw::Log::contains("Admob Rewarded Test_Ads"));
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "called");
}

TEST_F(AdmobrewardedInitTest, OutsideTestModeAReloadAsksOnlyWhenNothingIsLoaded) {
    useFakes();
    AdsSequence& s = open();
    FakeAdmobRewarded& video = fakeAdmob->rewarded;
    video.loaded = true;
    s.admobrewarded->Loadreward();
    // The loaded video is kept and no new load goes out, yet the status is still set to "called".
    // Code reading the status cannot take that value as proof of a request.
    EXPECT_EQ(video.loads.size(), 1u);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "called");
    EXPECT_TRUE(s.admobrewarded->ShowAdmob());
    EXPECT_EQ(video.shows, 1);
    video.loaded = false;
    s.admobrewarded->Loadreward();
    EXPECT_EQ(video.loads.size(), 2u);
    EXPECT_FALSE(s.admobrewarded->ShowAdmob());  // none loaded: loads again
    // Three loads: the one at start, the reload with nothing loaded, and the one made by the
    // failed show.
    EXPECT_EQ(video.loads.size(), 3u);
    EXPECT_EQ(video.loads.back(), s.admobRewardedId);
}

TEST_F(AdmobrewardedInitTest, LoadResultsSetTheStatusAnOpenedVideoLoadsTheNextAndARewardIsRelayed) {
    useFakes();
    int rewards = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.addListener([&] { ++rewards; });
    AdsSequence& s = open();
    FakeAdmobRewarded& video = fakeAdmob->rewarded;
    fromSdkThread([&] { video.listener.onAdLoaded(); });
    // "Failed" is what the status holds before any result has been handled; no failure has been
    // reported at this point.
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");  // handed over, not yet handled
    frames(1);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Loaded");
    fromSdkThread([&] { video.listener.onAdFailedToLoad("Timeout"); });
    frames(1);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");
    EXPECT_TRUE(
        dw::Log::contains("HandlerewardedFailedToLoad event received with message: Timeout"));

    fromSdkThread([&] {
        video.listener.onAdOpening();
        video.listener.onAdRewarded();
        video.listener.onAdClosed();
    });
    // The reward is passed on from the main thread, so the listener has not run until the next
    // frame.
    EXPECT_EQ(rewards, 0);
    frames(1);
    EXPECT_EQ(rewards, 1);
    // The load at start and the one made when the video opened. Neither the earlier failure nor
    // the closing asked for another, so the next video is requested while the current one is still
    // playing.
    EXPECT_EQ(video.loads.size(), 2u);
    EXPECT_EQ(video.loads.back(), s.admobRewardedId);
    EXPECT_TRUE(dw::Log::contains("HandlerewardedClosed event received"));
}

}  // namespace
