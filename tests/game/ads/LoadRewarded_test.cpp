// The reload timer: every 5 s of game time while the internet can be reached, never offline,
// and halted while the time scale is 0.

#include "game/ads/LoadRewarded.h"

#include <gtest/gtest.h>

#include "AdsScene.h"
#include "engine/platform/ads/Connectivity.h"
#include "game/ads/adAvailable.h"

namespace {

class LoadRewardedTest : public AdsScene {
protected:
    LoadRewardedTest() {
        alsoInMenu = [this](dw::Runtime& r) {
            timer = &r.createObject("Reload").addComponent<LoadRewarded>();
        };
    }
    LoadRewarded* timer = nullptr;
};

TEST_F(LoadRewardedTest, TheTimerStartsAtFiveAndAsksForReloadsEveryFiveSecondsOfGameTime) {
    EXPECT_FLOAT_EQ(LoadRewarded().interval, 10.0f);
    networks(0.0f, 2.0f);  // every load fails, 2 s after it was asked for
    open();
    EXPECT_FLOAT_EQ(timer->interval, 5.0f - kDt);
    advance(4.5f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");  // the first load failed at 2 s
    advance(1.0f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "called");  // asked at 5 s
    advance(2.0f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");

    rt.time().setTimeScale(0.0f);  // halted 2.5 s before the next ask
    advance(20.0f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");
    rt.time().setTimeScale(1.0f);
    advance(2.0f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Failed");
    advance(1.0f);
    EXPECT_EQ(adAvailable::AdmobRewardLoaded, "called");
}

TEST_F(LoadRewardedTest, OfflineItNeverAsks) {
    networks(0.0f, 0.25f);
    rt.service<dw::Connectivity>().setOffline(true);
    open();
    EXPECT_FALSE(AdsSequence::Internet_Available);
    for (int i = 0; i < 30; ++i) {
        advance(1.0f);
        EXPECT_NE(adAvailable::AdmobRewardLoaded, "called") << i;
    }
    rt.service<dw::Connectivity>().setOffline(false);
    advance(6.0f);
    EXPECT_TRUE(AdsSequence::Internet_Available);
}

}  // namespace
