/*
 * Checks the values HermiteCurve gives between, at and beyond its keys, first on the motor's
 * default slope curve and then on small curves built by hand. The expected numbers come from the
 * cubic itself.
 */
#include "game/foundation/HermiteCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/foundation/CharacterMotorMovement.h"

namespace {

TEST(HermiteCurve, TheSlopeFactorEasesFromFullSpeedToNothing) {
    const HermiteCurve& curve = CharacterMotorMovement{}.slopeSpeedMultiplier;
    // From 0 to 90 degrees the curve falls as 1 - 3t² + 2t³ with t = angle / 90. At 30, t is 1/3,
    // which gives about 0.741.
    struct Case {
        float angle, expected;
    } cases[] = {
        {-120, 1},
        {-90, 1},
        {-45, 1},
        {0, 1},
        {30, 1 - 3 / 9.0f + 2 / 27.0f},
        {45, 0.5f},
        {60, 1 - 3 * 4 / 9.0f + 2 * 8 / 27.0f},
        {90, 0},
        {135, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.evaluate(c.angle), c.expected, 1e-5f) << c.angle;
}

TEST(HermiteCurve, TangentsShapeTheSegmentAndOddInputIsSafe) {
    // A straight line from (0, 0) to (2, 4) has slope 2 at both ends.
    HermiteCurve line{{{0.0f, 0.0f, 2.0f, 2.0f}, {2.0f, 4.0f, 2.0f, 2.0f}}};
    EXPECT_NEAR(line.evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(line.evaluate(1.5f), 3.0f, 1e-5f);

    // Keys given out of order are read in time order.
    HermiteCurve shuffled{{{90.0f, 0.0f}, {-90.0f, 1.0f}, {0.0f, 1.0f}}};
    // Once sorted, 45 lies midway between the keys at 0 and 90.
    EXPECT_NEAR(shuffled.evaluate(45.0f), 0.5f, 1e-5f);

    EXPECT_EQ(HermiteCurve{}.evaluate(10.0f), 1.0f);  // no keys: a neutral factor
    HermiteCurve one{{{5.0f, 0.25f}}};
    EXPECT_EQ(one.evaluate(-1.0f), 0.25f);
    EXPECT_EQ(one.evaluate(7.0f), 0.25f);
    EXPECT_EQ(line.evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
