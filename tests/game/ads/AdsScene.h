#pragma once
// A scene with the ad sequencer for the ads tests: five ad-scene entries (below), the stand-in
// networks flushed as in a headless run (or recording fakes in their place), 1/32 s frames and
// an in-memory settings store. A second scene holds a sequencer of its own, for the rule that
// the first one stays in charge.
//
//   entry 0: interstitial [CHARTBOOST, ADMOBINTERSTITIAL]   rewarded [FACEBOOKREWARDED,
//   ADMOBREWARDEDVIDEO] entry 1: interstitial [FACEBOOKINTERSTITIAL, STAGEADS]  rewarded
//   [STAGEADSREWARDEDVIDEO, ADMOBREWARDEDVIDEO] entry 2: interstitial [EMPTY] entry 3: interstitial
//   []                                rewarded [] entry 4: interstitial [APPLOVININTERSTITIAL]

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FakeAdSdks.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdSdks.h"
#include "engine/platform/ads/AdStandIns.h"
#include "engine/settings/Settings.h"
#include "game/ads/AdsReport.h"
#include "game/ads/AdsSequence.h"
#include "game/common/EventManagerSingleton.h"

class AdsRun {
public:
    static constexpr float kDt = 1.0f / 32.0f;
    using I = MyInterstitialAdsMediation;
    using R = MyRewardedVideoAdsMediation;

    AdsRun() {
        AdsSequence::resetStatics();
        EventManagerSingleton::resetEvents();
        dw::Log::clear();
        dw::Log::setEcho(false);
        networks(1.0f, 1.0f);
        rt.scenes().add("menu", [this](dw::Runtime& r) {
            buildSequencer(r, "AdsSequence", entries());
            if (alsoInMenu) alsoInMenu(r);
        });
        rt.scenes().add("later", [](dw::Runtime& r) {
            std::vector<AdScene> other(1);
            other[0].interstialScene.interstitialAndVideoDetails = {I::STAGEADS};
            buildSequencer(r, "LaterSequence", other);
        });
    }
    ~AdsRun() { AdsSequence::resetStatics(); }
    AdsRun(const AdsRun&) = delete;
    AdsRun& operator=(const AdsRun&) = delete;

    static std::vector<AdScene> entries() {
        std::vector<AdScene> e(5);
        e[0].interstialScene.interstitialAndVideoDetails = {I::CHARTBOOST, I::ADMOBINTERSTITIAL};
        e[0].rewardedScene.RewardedVideoDetails = {R::FACEBOOKREWARDED, R::ADMOBREWARDEDVIDEO};
        e[1].interstialScene.interstitialAndVideoDetails = {I::FACEBOOKINTERSTITIAL, I::STAGEADS};
        e[1].rewardedScene.RewardedVideoDetails = {R::STAGEADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO};
        e[2].interstialScene.interstitialAndVideoDetails = {I::EMPTY};
        e[4].interstialScene.interstitialAndVideoDetails = {I::APPLOVININTERSTITIAL};
        return e;
    }
    static AdsSequence& buildSequencer(dw::Runtime& r, const char* name, std::vector<AdScene> e) {
        AdsSequence& s = r.createObject(name).addComponent<AdsSequence>();
        s.scenesArray = std::move(e);
        return s;
    }

    /// Every stand-in network fills `fill` of its loads after `loadSeconds`; `overrides` changes
    /// single networks.
    void networks(float fill, float loadSeconds,
                  std::vector<std::pair<const char*, dw::AdNetworkProfile>> overrides = {}) {
        dw::AdStandInConfig config;
        for (const char* n : dw::adnetwork::kAll)
            config.profiles.set(n, {fill, loadSeconds, "No fill"});
        for (auto& [n, p] : overrides) config.profiles.set(n, p);
        config.flushCallbacks = true;
        rt.service<dw::AdStandIns>().configure(std::move(config));
    }
    /// The recording fakes in place of the stand-ins (before the sequencer starts).
    void useFakes() {
        auto admob = std::make_unique<FakeAdmob>();
        auto stage = std::make_unique<FakeStage>();
        auto audience = std::make_unique<FakeAudience>();
        fakeAdmob = admob.get();
        fakeStage = stage.get();
        fakeAudience = audience.get();
        rt.service<dw::AdSdks>().install(std::move(admob));
        rt.service<dw::AdSdks>().install(std::move(stage));
        rt.service<dw::AdSdks>().install(std::move(audience));
    }

    /// Loads the menu scene and runs its first frame (the sequencer starts).
    AdsSequence& open(bool testAds = false) {
        EXPECT_TRUE(rt.loadSceneNow(0)) << rt.lastSceneError();
        AdsSequence* s = rt.findObjectOfType<AdsSequence>();
        s->Test_Ads = testAds;
        frames(1);
        return *s;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) rt.step(kDt);
    }
    void advance(float seconds) { frames(static_cast<int>(std::ceil(seconds / kDt - 1e-4f))); }

    dw::AdScreen& screen() { return rt.service<dw::AdStandIns>().screen(); }
    /// Closes the card showing now, as its close button does, and lets the callbacks arrive.
    void closeCard() {
        screen().closeCard();
        frames(1);
    }
    /// The networks the last attempt tried, as "AdMob+" (showed) or "AdMob-" (had none).
    static std::string lastTried() {
        if (AdsReport::attempts().empty()) return "<no attempt>";
        std::string out;
        for (const auto& t : AdsReport::attempts().back().tried)
            out += (out.empty() ? "" : " ") + t.network + (t.shown ? "+" : "-");
        return out;
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }

    dw::Runtime rt;
    std::function<void(dw::Runtime&)> alsoInMenu;
    FakeAdmob* fakeAdmob = nullptr;
    FakeStage* fakeStage = nullptr;
    FakeAudience* fakeAudience = nullptr;
};

/// The fixture: one run per test.
class AdsScene : public testing::Test, public AdsRun {};
