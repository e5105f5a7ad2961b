// AdMob's stand-in: interstitials and the rewarded video load, show once and call their
// listeners on the SDK thread; banners show where asked once filled, hide and go.

#include "engine/platform/ads/StandInAdmob.h"

#include <gtest/gtest.h>

#include "StandInRun.h"
#include "engine/ui/EventSystem.h"

namespace dw {
namespace {

// Puts each network on a sure fill after 0.5 s, or 16 frames, so advance(0.5f) is what takes a
// test from loadAd to a loaded ad. What the listeners hear goes into a Heard record, whose lock
// matters because they run on the SDK thread.
class StandInAdmobTest : public StandInRun {
protected:
    StandInAdmobTest() { configure(everyNetwork(1.0f, 0.5f)); }

    // The callbacks keep a reference to the record, so it must outlive the ad; the tests declare
    // it before the ad for that reason.
    AdmobInterstitialListener interstitialListener(Heard& heard) {
        AdmobInterstitialListener l;
        l.onAdLoaded = [&heard] { heard.add("loaded"); };
        l.onAdFailedToLoad = [&heard](const std::string& m) { heard.add("failed: " + m); };
        l.onAdOpening = [&heard] { heard.add("opening"); };
        l.onAdClosed = [&heard] { heard.add("closed"); };
        return l;
    }
    void click(const char* name) {
        EXPECT_TRUE(rt.service<EventSystem>().clickObject(name)) << name;
    }
};

TEST_F(StandInAdmobTest, AnInterstitialLoadsShowsOnceAndTellsItsListenerOffTheMainThread) {
    Heard heard;
    auto ad = sdks().admob().createInterstitial("unit");
    ad->setListener(interstitialListener(heard));
    ad->loadAd({});
    ad->show();  // nothing loaded yet: nothing shows
    EXPECT_FALSE(host().screen().cardShowing());
    // The early show() is not remembered: the final list has a single "opening", which belongs to
    // the show() made after the load.
    advance(0.5f);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(host().screen().cardShowing());
    EXPECT_FALSE(ad->isLoaded());  // an ad shows once
    // The close button works only after 2 s, so clicking sooner would fail in click().
    advance(2.0f);
    frames(1);
    click("AdCloseButton");
    frames(1);
    EXPECT_FALSE(host().screen().cardShowing());
    EXPECT_EQ(heard.list(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_TRUE(heard.allOffThread(std::this_thread::get_id()));
}

TEST_F(StandInAdmobTest, ADestroyedInterstitialHearsNothingOfItsLoad) {
    Heard heard;
    auto ad = sdks().admob().createInterstitial("unit");
    ad->setListener(interstitialListener(heard));
    ad->loadAd({});
    // Destroyed while its load is still under way; the second that follows is twice the load time,
    // so an answer that was not cancelled would have been heard.
    ad.reset();
    advance(1.0f);
    EXPECT_TRUE(heard.list().empty());
}

TEST_F(StandInAdmobTest, TheRewardedVideoRewardsOnlyAVideoWatchedToTheEnd) {
    Heard heard;
    AdmobRewardedVideo& video = sdks().admob().rewardedVideo();
    EXPECT_EQ(&video, &sdks().admob().rewardedVideo());  // one object for the run
    AdmobRewardedListener l;
    l.onAdLoaded = [&heard] { heard.add("loaded"); };
    l.onAdOpening = [&heard] { heard.add("opening"); };
    l.onAdRewarded = [&heard] { heard.add("rewarded"); };
    l.onAdClosed = [&heard] { heard.add("closed"); };
    // Set once and kept for both rounds: the second load and show report to the same listener.
    video.setListener(l);

    video.loadAd({}, "unit");
    advance(0.5f);
    video.show();
    // 3 s of the 5 s video, so closing here is a skip and "rewarded" is missing from the first
    // round.
    advance(3.0f);
    click("AdCloseButton");  // skipped
    frames(1);
    // The first show used up the loaded video, so the second round has to load again.
    video.loadAd({}, "unit");
    advance(0.5f);
    video.show();
    advance(5.0f);
    frames(1);
    click("AdCloseButton");
    frames(1);
    EXPECT_EQ(heard.list(), (std::vector<std::string>{"loaded", "opening", "closed", "loaded",
                                                      "opening", "rewarded", "closed"}));
}

TEST_F(StandInAdmobTest, BannersShowWhereAskedOnceFilledAndHideAndGoWhenTold) {
    // At (30, 250) with size 250 x 50 the strip spans x 30 to 280 and y 250 to 300. Its middle is
    // (155, 275); the misses at x 25 and y 305 each lie 5 outside an edge.
    auto fixed = sdks().admob().createBanner("unit", AdmobAdSize::custom(250, 50),
                                             AdmobBannerPlacement::at(30, 250));
    auto top = sdks().admob().createBanner("unit", AdmobAdSize::smartBanner(),
                                           AdmobBannerPlacement::top());
    // If it were filled, it would span x 600 to 850 and y 600 to 650, so the probe at (700, 620)
    // would hit it.
    auto unitless = sdks().admob().createBanner("", AdmobAdSize::custom(250, 50),
                                                AdmobBannerPlacement::at(600, 600));
    fixed->loadAd({});
    top->loadAd({});
    unitless->loadAd({});
    // No game scene is loaded here, so a point without a banner gives nullptr and not some button
    // beneath.
    EventSystem& events = rt.service<EventSystem>();
    EXPECT_EQ(events.objectAt({155, 275}), nullptr);  // nothing until the load fills
    advance(0.5f);
    frames(1);
    SceneObject* strip = events.objectAt({155, 275});
    // Stops the test here if the strip is missing, as the next line reads its name.
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name(), "AdBanner");
    EXPECT_EQ(events.objectAt({25, 275}), nullptr);
    EXPECT_EQ(events.objectAt({155, 305}), nullptr);
    ASSERT_NE(events.objectAt({1270, 10}), nullptr);  // the smart banner spans the top
    EXPECT_EQ(events.objectAt({1270, 55}), nullptr);
    EXPECT_EQ(events.objectAt({700, 620}), nullptr);  // an empty ad unit fills nothing

    fixed->hide();
    frames(1);
    EXPECT_EQ(events.objectAt({155, 275}), nullptr);
    top->destroy();
    frames(1);
    EXPECT_EQ(events.objectAt({1270, 10}), nullptr);
    // Entries stand in the order the banners filled, and the unitless one never got one. Hiding
    // and destroying keep the entry and differ in its flags: a hidden banner is not marked
    // destroyed.
    const auto& banners = host().screen().banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_FALSE(banners[0].shown);
    EXPECT_FALSE(banners[0].destroyed);
    EXPECT_TRUE(banners[1].destroyed);
}

}  // namespace
}  // namespace dw
