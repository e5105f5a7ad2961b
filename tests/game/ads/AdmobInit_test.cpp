// The AdMob interstitial adapter: its ids, its request, its show and reload rules, and its
// callbacks, which reach it on the main thread only.

#include "game/ads/AdmobInit.h"

#include <gtest/gtest.h>

#include "AdsScene.h"

namespace {

using AdmobInitTest = AdsScene;

TEST_F(AdmobInitTest, TheInterstitialUsesTheGamesUnitOrInTestModeTheNetworksTestUnit) {
    for (bool testAds : {false, true}) {
        // A fresh run per mode, with the fakes installed before the sequencer starts and creates
        // its interstitial.
        AdsRun run;
        run.useFakes();
        AdsSequence& s = run.open(testAds);
        ASSERT_EQ(run.fakeAdmob->interstitials.size(), 1u);
        EXPECT_EQ(run.fakeAdmob->interstitials[0]->adUnitId,
                  testAds ? AdmobInit::kTestInterstitialId : s.admobInterstitialId);
        EXPECT_EQ(dw::Log::contains("Admob interstial Test_Ads"), testAds);
        // This is the load made at start, without any show having been asked for.
        const dw::AdmobRequest& r = run.fakeAdmob->interstitials[0]->loads.at(0);
        EXPECT_FALSE(r.tagForChildDirectedTreatment);
        ASSERT_EQ(r.extras.size(), 1u);
        EXPECT_EQ(r.extras[0].first, "color_bg");
        EXPECT_EQ(r.extras[0].second, "9B30FF");
    }
}

TEST_F(AdmobInitTest, AShowWithNothingLoadedLoadsAgainAndALoadedOneShows) {
    useFakes();
    AdsSequence& s = open();
    FakeAdmobInterstitial& ad = *fakeAdmob->interstitials.at(0);
    EXPECT_FALSE(s.admob->ShowAdmob());
    // One load from the start plus one from the failed show. The successful show further down adds
    // none, so the count stays at 2.
    EXPECT_EQ(ad.loads.size(), 2u);
    EXPECT_EQ(ad.shows, 0);
    ad.loaded = true;
    EXPECT_TRUE(s.admob->ShowAdmob());
    EXPECT_EQ(ad.shows, 1);
    EXPECT_EQ(ad.loads.size(), 2u);
}

TEST_F(AdmobInitTest, CallbacksFromTheSdkThreadLogOnTheMainThreadAndAClosedAdLoadsTheNext) {
    useFakes();
    open();
    FakeAdmobInterstitial& ad = *fakeAdmob->interstitials.at(0);
    // Calls the listener from another thread, as an SDK may. The adapter may only queue the work
    // there; the next frame handles it on the main thread.
    fromSdkThread([&] {
        ad.listener.onAdLoaded();
        ad.listener.onAdFailedToLoad("No fill");
        ad.listener.onAdOpening();
        ad.listener.onAdClosed();
        ad.listener.onAdLeavingApplication();
    });
    EXPECT_FALSE(dw::Log::contains("HandleInterstitialLoaded"));  // not before the main thread
    // Still only the load from the start: the reload after closing waits for the main thread just
    // as the log lines do.
    EXPECT_EQ(ad.loads.size(), 1u);
    frames(1);
    auto lines = dw::Log::lines();
    std::vector<std::string> handled;
    for (const auto& l : lines) {
        // Picks out the adapter's callback lines and keeps their order, so the comparison also
        // proves that queued callbacks are handled in the order they arrived.
        if (l.text.find("event received") != std::string::npos) handled.push_back(l.text);
    }
    EXPECT_EQ(handled, (std::vector<std::string>{
                           "HandleInterstitialLoaded event received",
                           "HandleInterstitialFailedToLoad event received with message: No fill",
                           "HandleInterstitialOpened event received",
                           "HandleInterstitialClosed event received",
                           "HandleInterstitialLeftApplication event received",
                       }));
    // Two loads are the one at start and the one after closing, so the reported load failure did
    // not trigger a reload of its own.
    EXPECT_EQ(ad.loads.size(), 2u);  // closing loads the next
}

}  // namespace
