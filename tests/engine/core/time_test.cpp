/*
 * Checks how frame times passed to a Runtime become game time, fixed steps and updates. Each frame
 * time is capped, scaled and added to an accumulator that pays out fixed steps of 0.02 s, while
 * updates come once a frame whatever the scale. A component counts both kinds of call, and the
 * tests compare those counts with the clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace dw {
namespace {

struct Counter : Component {
    int updates = 0, fixed = 0;
    float lastFixedDelta = -1.0f;
    void update() override { ++updates; }
    void fixedUpdate() override {
        ++fixed;
        lastFixedDelta = time().deltaTime();
    }
};

TEST(Time, FixedStepsFollowAccumulatedScaledTime) {
    Runtime rt;
    Counter& c = rt.createObject("C").addComponent<Counter>();
    rt.step(0.01f);  // start frame: no fixed step yet
    rt.step(0.01f);  // 0.02 accumulated
    EXPECT_EQ(c.fixed, 1);
    EXPECT_FLOAT_EQ(c.lastFixedDelta, 0.02f);
    // Adds five steps of 0.02 s to the one already counted.
    rt.step(0.1f);
    EXPECT_EQ(c.fixed, 6);
    rt.time().setTimeScale(0.5f);
    rt.step(0.08f);  // 0.04 of game time
    EXPECT_EQ(c.fixed, 8);
}

TEST(Time, TimeScaleZeroHaltsFixedStepsButNotUpdates) {
    Runtime rt;
    Counter& c = rt.createObject("C").addComponent<Counter>();
    rt.time().setTimeScale(0);
    // Ten frames of 0.05 s add 0.5 s of unscaled time and no game time.
    for (int i = 0; i < 10; ++i) rt.step(0.05f);
    EXPECT_EQ(c.fixed, 0);
    EXPECT_EQ(c.updates, 10);
    EXPECT_FLOAT_EQ(rt.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(rt.time().unscaledDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(rt.time().time(), 0.0f);
    EXPECT_NEAR(rt.time().unscaledTime(), 0.5f, 1e-5f);
}

TEST(Time, AHoldHaltsGameTimeAndKeepsTheTimeScaleTheGameSetMeanwhile) {
    Runtime rt;
    Counter& c = rt.createObject("C").addComponent<Counter>();
    rt.step(0.01f);
    rt.step(0.01f);
    // Holds are counted: two of them need two releases, so game time is still halted after the
    // first.
    rt.time().hold();
    rt.time().hold();
    rt.time().setTimeScale(0.5f);  // set under the hold, as a scene started meanwhile would
    for (int i = 0; i < 10; ++i) rt.step(0.05f);
    EXPECT_EQ(c.fixed, 1);
    EXPECT_FLOAT_EQ(rt.time().time(), 0.02f);
    EXPECT_EQ(c.updates, 12);
    rt.time().release();
    rt.step(0.05f);
    EXPECT_TRUE(rt.time().held());
    EXPECT_FLOAT_EQ(rt.time().time(), 0.02f);
    rt.time().release();
    rt.time().release();  // one too many is ignored
    // At the scale set during the hold, 0.08 s becomes 0.04 s: the clock goes from 0.02 to 0.06
    // and two more fixed steps bring the count to 3.
    rt.step(0.08f);
    EXPECT_FALSE(rt.time().held());
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 0.5f);
    EXPECT_NEAR(rt.time().time(), 0.06f, 1e-6f);
    EXPECT_EQ(c.fixed, 3);
}

TEST(Time, FrameTimeIsCappedAtAThirdOfASecond) {
    Runtime rt;
    Counter& c = rt.createObject("C").addComponent<Counter>();
    rt.step(0.0f);  // start
    // Five seconds are cut to a third of a second, which holds 16 whole steps of 0.02 s, since
    // 0.3333 / 0.02 is 16.67.
    rt.step(5.0f);
    EXPECT_NEAR(rt.time().deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(c.fixed, 16);
    EXPECT_EQ(rt.time().frameCount(), 2);
}

TEST(Time, BadValuesAreRefused) {
    Runtime rt;
    rt.time().setTimeScale(-1);
    rt.time().setTimeScale(std::nanf(""));
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 1.0f);
    rt.time().setFixedDeltaTime(0);
    EXPECT_FLOAT_EQ(rt.time().fixedDeltaTime(), 0.02f);
    // A negative or NaN frame time still counts as a frame but adds no time.
    rt.step(-1.0f);
    rt.step(std::nanf(""));
    EXPECT_FLOAT_EQ(rt.time().time(), 0.0f);
    EXPECT_EQ(rt.time().frameCount(), 2);
}

}  // namespace
}  // namespace dw
