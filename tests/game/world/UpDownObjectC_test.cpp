// UpDownObjectC: there and back along the own axes, reversing on the frame the wait runs out.

#include "game/world/UpDownObjectC.h"

#include "MoverScene.h"

namespace worldtest {
namespace {

using BackAndForth = MoverScene;

TEST_F(BackAndForth, WithTheDefaultsItBobsFiveUnitsUpAndDownAlongItsOwnUpAxis) {
    UpDownObjectC& m = mover<UpDownObjectC>({0.0f, 10.0f, 0.0f});
    EXPECT_EQ(m.moveY, 5.0f);
    EXPECT_EQ(m.duration, 1.0f);
    // 32 frames add a second of wait; the 33rd moves once more and reverses.
    step(33);
    EXPECT_NEAR(object->transform().position().y, 10.0f + 33.0f * 5.0f / 32.0f, 1e-4f);
    EXPECT_EQ(m.moveY, -5.0f);
    EXPECT_EQ(m.wait, 0.0f);
    step(33);
    EXPECT_NEAR(object->transform().position().y, 10.0f, 1e-4f);
    EXPECT_EQ(m.moveY, 5.0f);
}

TEST_F(BackAndForth, MovesAlongItsOwnAxesNotTheWorlds) {
    // Turned a quarter about Y, its own +X is the world's -Z.
    mover<UpDownObjectC>({}, {0.0f, 90.0f, 0.0f}, [](UpDownObjectC& m) {
        m.moveX = 4.0f;
        m.moveY = 0.0f;
    });
    step(8);
    const dw::Vec3 p = object->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -1.0f, 1e-5f);
}

TEST_F(BackAndForth, WithNoDurationItReversesEveryFrameAndStaysNearlyInPlace) {
    UpDownObjectC& m = mover<UpDownObjectC>({}, {}, [](UpDownObjectC& u) { u.duration = 0.0f; });
    for (int k = 0; k < 20; ++k) {
        step();
        EXPECT_LE(std::abs(object->transform().position().y), 5.0f / 32.0f + 1e-5f);
    }
    EXPECT_EQ(m.wait, 0.0f);
}

}  // namespace
}  // namespace worldtest
