/*
 * Slows game time almost to a halt and counts the hold in real time, since the slowed clock would
 * stretch it twentyfold. A hold starts only at the normal scale of 1 and gives that scale back
 * only if nobody else has changed it meanwhile.
 */
#include "game/arpg/HitStop.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace {

constexpr float kStopFrame = 1.0f / 60.0f;

class Stop : public testing::Test {
protected:
    Stop() { stop = &rt.createObject("MainCamera").addComponent<HitStop>(); }
    float scale() { return rt.time().timeScale(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kStopFrame);
    }

    dw::Runtime rt;
    HitStop* stop = nullptr;
};

TEST_F(Stop, TheGameAllButStopsForTheHoldInRealTime) {
    frames(1);
    stop->hold(0.06f);
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    frames(3);  // the frame it began in does not count; three more are 0.05 s
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(stop->isHolding());
}

TEST_F(Stop, ALongerHoldWinsAndAShorterOneDoesNotCutIt) {
    frames(1);
    stop->hold(0.1f);
    frames(2);
    stop->hold(0.02f);
    frames(3);
    // Five frames, 0.083 seconds, into the hold of 0.1. The later 0.02 would have run out already.
    EXPECT_TRUE(stop->isHolding()) << "the long hold still runs";
    frames(2);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(Stop, SlowMotionAndPausesAreLeftAlone) {
    frames(1);
    rt.time().setTimeScale(0.4f);  // the finisher
    stop->hold(0.05f);
    // The hold is refused outright, so its end cannot reset the slow motion to 1.
    EXPECT_FLOAT_EQ(scale(), 0.4f);
    EXPECT_FALSE(stop->isHolding());

    rt.time().setTimeScale(1.0f);
    stop->hold(0.05f);
    rt.time().setTimeScale(0.0f);  // a window opens meanwhile
    frames(10);
    EXPECT_FLOAT_EQ(scale(), 0.0f) << "the window's pause stays";
    EXPECT_FALSE(stop->isHolding());
}

TEST_F(Stop, GoingAwayMidHoldGivesTheTimeBack) {
    frames(1);
    stop->hold(1.0f);
    rt.destroy(stop->object());
    // The step carries out the removal, and the component restores the scale as it goes.
    frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

}  // namespace
