// The ad sequencer: entries tried in order until a network shows, places that do not exist,
// banners, the reload step, the rewarded-completion event, the one sequencer per run, requests
// before its start, and callbacks that arrive after it is gone.

#include "game/ads/AdsSequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AdsScene.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/FacebookInit.h"
#include "game/ads/adAvailable.h"

namespace {

using Sequencer = AdsScene;

TEST(SequencerLists, InterstitialListsAreTriedInOrderUntilANetworkShows) {
    struct Case {
        const char* name;
        float audienceFill;
        int entry;
        const char* tried;
    };
    const Case cases[] = {
        {"[4, 2] skips Chartboost for AdMob", 1.0f, 0, "AdMob+"},
        {"[0, 1] tries Audience Network first", 1.0f, 1, "Audience Network+"},
        {"[0, 1] goes on to Stage Ads when Audience Network has none", 0.0f, 1,
         "Audience Network- Stage Ads+"},
        {"[-1] shows AdMob", 1.0f, 2, "AdMob+"},
        {"[3] AppLovin was never initialised", 1.0f, 4, "AppLovin-"},
    };
    for (const Case& c : cases) {
        AdsRun run;
        run.networks(1.0f, 1.0f,
                     {{dw::adnetwork::kAudienceNetwork, {c.audienceFill, 1.0f, "No fill"}}});
        AdsSequence& s = run.open();
        run.advance(1.0f);
        s.ShowInterstitialAds(c.entry);
        EXPECT_EQ(AdsRun::lastTried(), c.tried) << c.name;
        const bool shown = std::string(c.tried).back() == '+';
        EXPECT_EQ(s.run, shown) << c.name;
        EXPECT_EQ(run.screen().cardShowing(), shown) << c.name;
    }
}

TEST_F(Sequencer, ANetworkWithNothingReadyLoadsAgainAndShowsAtTheNextAttempt) {
    AdsSequence& s = open();
    s.ShowInterstitialAds(0);  // AdMob's first load is still under way
    EXPECT_EQ(lastTried(), "AdMob-");
    EXPECT_FALSE(s.run);
    advance(1.0f);
    s.ShowInterstitialAds(0);
    EXPECT_EQ(lastTried(), "AdMob+");
    EXPECT_TRUE(screen().cardShowing());
    EXPECT_EQ(screen().cards().back().network, "AdMob");
}

TEST_F(Sequencer, RewardedListsSkipWhatTheyCannotShowAndTheRewardComesOnlyForAWatchedVideo) {
    std::vector<std::string> heard;
    AdsSequence::onRewardedVideoAdCompletedEvent.addListener([&] { heard.push_back("first"); });
    int second = AdsSequence::onRewardedVideoAdCompletedEvent.addListener(
        [&] { heard.push_back("second"); });
    AdsSequence& s = open();
    advance(1.0f);
    s.ShowRewardedAds(0);  // [2, 1]: Audience Network has no rewarded video
    EXPECT_EQ(lastTried(), "AdMob+");
    EXPECT_TRUE(s.runRewarded);
    advance(3.0f);
    closeCard();  // skipped
    EXPECT_TRUE(heard.empty());

    advance(1.0f);
    s.ShowRewardedAds(1);  // [0, 1]: Stage Ads first
    EXPECT_EQ(lastTried(), "Stage Ads+");
    advance(5.0f);
    EXPECT_TRUE(heard.empty());  // watched, not yet handed over: the result comes at the close
    closeCard();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    AdsSequence::onRewardedVideoAdCompletedEvent.removeListener(second);
    advance(1.0f);
    s.ShowRewardedAds(0);
    advance(5.0f);
    frames(1);  // AdMob rewards at the end of the video, before the close
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(Sequencer, AnEmptyListAndAPlaceThatDoesNotExistShowNothingAndRaiseNothing) {
    int rewards = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.addListener([&] { ++rewards; });
    AdsSequence& s = open();
    advance(1.0f);
    for (int entry : {3, 99, -1}) {
        s.run = s.runRewarded = true;
        s.ShowInterstitialAds(entry);
        s.ShowRewardedAds(entry);
        EXPECT_EQ(lastTried(), "") << entry;
        EXPECT_FALSE(s.run) << entry;
        EXPECT_FALSE(s.runRewarded) << entry;
    }
    advance(6.0f);
    EXPECT_FALSE(screen().cardShowing());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(AdsReport::attempts().size(), 6u);  // every attempt is in the report
}

TEST_F(Sequencer, BannersComeByStyleWithTheStoredIdAndGoTogether) {
    AdsSequence& s = open();
    s.ShowBannerAds(2);  // no such style
    EXPECT_TRUE(AdsReport::banners().empty());
    s.ShowBannerAds(0);  // "ID_2" never written: an empty id, nothing fills
    advance(1.0f);
    ASSERT_EQ(AdsReport::banners().size(), 1u);
    EXPECT_EQ(AdsReport::banners()[0].id, "");
    EXPECT_TRUE(screen().banners().empty());
    s.DestroyBannerAds();

    settings().setString("ID_2", "ca-app-pub-banner");
    s.ShowBannerAds(0);
    s.ShowBannerAds(1);
    advance(1.0f);
    frames(1);
    dw::EventSystem& events = rt.service<dw::EventSystem>();
    ASSERT_NE(events.objectAt({40, 260}), nullptr);
    EXPECT_EQ(events.objectAt({40, 260})->name(), "AdBanner");
    ASSERT_NE(events.objectAt({1200, 20}), nullptr);
    EXPECT_EQ(AdsReport::banners()[1].id, "ca-app-pub-banner");

    dw::Log::clear();
    s.NativeDestroy();  // no promotion panel in this scene: the banners still go
    frames(1);
    EXPECT_EQ(dw::Log::count("destroyed"), 1u);
    EXPECT_EQ(events.objectAt({40, 260}), nullptr);
    EXPECT_EQ(events.objectAt({1200, 20}), nullptr);
    for (const auto& b : AdsReport::banners()) EXPECT_TRUE(b.destroyed);
}

TEST_F(Sequencer, TheReloadStepAsksOnlyTheSourcesThatFailedAndCalledHoldsAdMobBack) {
    networks(0.0f, 0.5f);
    AdsSequence& s = open();
    advance(0.5f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");
    auto admobLoads = [&] {
        for (const auto& c : rt.service<dw::AdStandIns>().counts()) {
            if (c.network == "AdMob") return c.loads;
        }
        return 0;
    };
    int before = admobLoads();
    s.LoadRewarded();
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "called");
    EXPECT_EQ(adAvailable::StageRewardLoaded, "Failed");  // Stage Ads has nothing ready
    EXPECT_EQ(admobLoads(), before + 1);
    s.LoadRewarded();  // "called": no second AdMob reload
    EXPECT_EQ(admobLoads(), before + 1);
    advance(0.5f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");  // the load result replaces it

    networks(1.0f, 0.5f);
    s.LoadRewarded();
    advance(1.0f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Loaded");
    s.LoadRewarded();
    EXPECT_EQ(adAvailable::StageRewardLoaded, "Loaded");
}

TEST_F(Sequencer, ASecondSequencerInALaterSceneLeavesTheFirstInCharge) {
    AdsSequence& first = open();
    advance(1.0f);
    rt.loadScene("later");
    frames(2);
    EXPECT_EQ(AdsSequence::instance.get(), &first);
    EXPECT_EQ(rt.findIncludingInactive("LaterSequence"), nullptr);
    AdsSequence::instance->ShowInterstitialAds(0);  // the first one's entries
    EXPECT_EQ(lastTried(), "AdMob+");
}

TEST_F(Sequencer, RequestsBeforeTheSequencerStartsDoNothingAndFailNothing) {
    EXPECT_TRUE(rt.loadSceneNow(0));  // built, not yet started
    AdsSequence* s = AdsSequence::instance.get();
    ASSERT_NE(s, nullptr);
    s->ShowBannerAds(0);
    s->ShowInterstitialAds(0);
    s->ShowRewardedAds(0);
    s->DestroyBannerAds();
    s->LoadRewarded();
    s->NativeDestroy();
    EXPECT_EQ(lastTried(), "");
    frames(1);
    advance(1.0f);
    s->ShowInterstitialAds(0);
    EXPECT_EQ(lastTried(), "AdMob+");
}

TEST_F(Sequencer, CallbacksThatArriveAfterTheSequencerIsGoneHarmNothing) {
    int rewards = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.addListener([&] { ++rewards; });
    AdsSequence& s = open();
    advance(1.0f);
    s.ShowRewardedAds(0);
    ASSERT_TRUE(screen().cardShowing());
    rt.destroy(s.object());
    frames(1);
    EXPECT_EQ(AdsSequence::instance.get(), nullptr);
    advance(5.0f);
    closeCard();
    advance(2.0f);  // the loads its adapters started answer into nothing
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Loaded");  // as it stood when it went
}

}  // namespace

namespace {

// The event hub hears of every ad shown, of a rewarded video that becomes available and of one
// watched to the end.
TEST_F(Sequencer, TheEventHubHearsOfTheAdsShownAvailableAndWatched) {
    using Hub = EventManagerSingleton;
    AdsSequence& s = open();
    s.ShowInterstitialAds(0);  // nothing loaded yet
    s.ShowRewardedAds(0);
    EXPECT_EQ(Hub::OnAdShown.invokeCount(), 0);
    EXPECT_EQ(Hub::OnRewardedAdShown.invokeCount(), 0);
    advance(1.0f);
    EXPECT_EQ(Hub::OnRewardedAdAvailable.invokeCount(), 1);  // AdMob's video loaded
    s.LoadRewarded();  // AdMob stays "Loaded"; Stage Ads is ready too
    EXPECT_EQ(Hub::OnRewardedAdAvailable.invokeCount(), 2);

    s.ShowInterstitialAds(0);
    EXPECT_EQ(Hub::OnAdShown.invokeCount(), 1);
    closeCard();
    s.ShowRewardedAds(0);
    EXPECT_EQ(Hub::OnRewardedAdShown.invokeCount(), 1);
    EXPECT_EQ(Hub::OnRewardedAdCompletelyWatched.invokeCount(), 0);
    advance(5.0f);
    EXPECT_EQ(Hub::OnRewardedAdCompletelyWatched.invokeCount(), 1);
    closeCard();
    advance(1.0f);  // the next video loads: still available, not news
    EXPECT_EQ(Hub::OnRewardedAdAvailable.invokeCount(), 2);
}

// As in a window: the SDK thread calls back whenever it gets to it, while the main thread
// runs frames and reads what the callbacks change (the ThreadSanitizer run watches this one).
TEST_F(Sequencer, CallbacksOnTheirOwnTimeReachTheAdaptersOnlyOnTheMainThread) {
    dw::AdStandInConfig config;
    for (const char* n : dw::adnetwork::kAll) config.profiles.set(n, {1.0f, 0.1f, "No fill"});
    config.flushCallbacks = false;
    rt.service<dw::AdStandIns>().configure(std::move(config));
    int rewards = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.addListener([&] { ++rewards; });
    AdsSequence& s = open();
    // The SDK thread answers in its own time; a loaded machine may keep it waiting a while.
    auto until = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::yield();
        }
        return done();
    };
    auto audienceLoads = [&] {
        for (const auto& c : rt.service<dw::AdStandIns>().counts()) {
            if (c.network == dw::adnetwork::kAudienceNetwork) return c.loads;
        }
        return 0;
    };
    for (int round = 1; round <= 4; ++round) {
        ASSERT_TRUE(until([&] {
            return adAvailable::AdmobRewardLoaded == "Loaded" &&
                   s.admobrewarded->rewarded->isLoaded();
        })) << round;
        s.ShowRewardedAds(0);
        ASSERT_TRUE(s.runRewarded) << round;
        ASSERT_TRUE(until([&] { return rewards == round; })) << round;
        closeCard();
        ASSERT_TRUE(until([&] { return s.admob->interstitial->isLoaded(); })) << round;
        s.ShowInterstitialAds(0);
        ASSERT_TRUE(s.run) << round;
        closeCard();
        // The impression makes the next interstitial: read while its load is on its way.
        ASSERT_TRUE(until([&] { return audienceLoads() == round && s.fb->isLoaded; })) << round;
        s.ShowInterstitialAds(1);
        ASSERT_EQ(lastTried(), "Audience Network+") << round;
        closeCard();
    }
    EXPECT_EQ(rewards, 4);
}

}  // namespace
