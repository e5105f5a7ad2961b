// The AdMob banner adapter: the two styles' sizes, places and units, and destroying them.

#include "game/ads/AdmobBanner.h"

#include <gtest/gtest.h>

#include "AdsScene.h"

namespace {

using AdmobBannerTest = AdsScene;

TEST_F(AdmobBannerTest, StyleZeroIsTheFixedBannerAndTakesTheTestUnitInTestMode) {
    for (bool testAds : {false, true}) {
        // Each pass needs its own run: the constructor clears the statics and the log, so the
        // counts below start from zero. The fakes must be installed before open() starts the
        // sequencer.
        AdsRun run;
        run.useFakes();
        AdsSequence& s = run.open(testAds);
        s.admobBanner->RequestBanner("unit");
        s.admobBanner->RequestBannerLoding("unit");
        ASSERT_EQ(run.fakeAdmob->banners.size(), 2u);
        // The fake lists banners in order of creation: the first comes from RequestBanner, the
        // second from RequestBannerLoding.
        const auto& fixed = *run.fakeAdmob->banners[0];
        EXPECT_EQ(fixed.adUnitId, testAds ? AdmobBanner::kTestBannerId : "unit");
        EXPECT_EQ(fixed.size.width, 250);
        EXPECT_EQ(fixed.size.height, 50);
        EXPECT_FALSE(fixed.placement.dockedTop);
        EXPECT_EQ(fixed.placement.x, 30);
        EXPECT_EQ(fixed.placement.y, 250);
        EXPECT_EQ(fixed.loads, 1);
        const auto& smart = *run.fakeAdmob->banners[1];
        EXPECT_EQ(smart.adUnitId, "unit");  // test mode is not asked for the smart banner
        EXPECT_TRUE(smart.size.smart);
        EXPECT_TRUE(smart.placement.dockedTop);
        EXPECT_EQ(dw::Log::count("Admob banner Test_Ads"), testAds ? 1u : 0u);
    }
}

TEST_F(AdmobBannerTest, DestroyHidesAndDestroysWhatExistsAndIsHarmlessWithNone) {
    useFakes();
    AdsSequence& s = open();
    s.admobBanner->DestroyBanner();
    // The message is logged even when there was no banner to destroy, which is why the count
    // reaches 2 at the end.
    EXPECT_EQ(dw::Log::count("destroyed"), 1u);
    s.admobBanner->RequestBanner("unit");
    s.admobBanner->DestroyBanner();
    // The fake still holds its record of the banner, so it can be inspected after the adapter has
    // dropped its own pointers.
    EXPECT_TRUE(fakeAdmob->banners[0]->hidden);
    EXPECT_TRUE(fakeAdmob->banners[0]->destroyed);
    EXPECT_EQ(s.admobBanner->bannerView, nullptr);
    EXPECT_EQ(s.admobBanner->bannerViewloading, nullptr);
    EXPECT_EQ(dw::Log::count("destroyed"), 2u);
}

}  // namespace
