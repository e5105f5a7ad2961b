/*
 * Pins down the angle conventions that the rest of the engine relies on: degrees, the sense of
 * each axis, the order of turns and the range reported back. Conversions are judged by the
 * rotation they give, since different triples can describe the same one.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace dw {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AxisConventions) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    } cases[] = {
        {{0, 90, 0}, kForward, {1, 0, 0}},   // yaw +90: forward turns right
        {{90, 0, 0}, kForward, {0, -1, 0}},  // pitch +90: forward looks down
        {{0, 0, 90}, kUp, {-1, 0, 0}},       // roll +90: up leans left
        {{0, -90, 0}, kForward, {-1, 0, 0}}, {{0, 180, 0}, kRight, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(eulerToQuat(c.euler) * c.input, c.expected);
    }
}

TEST(Euler, OrderIsYawThenPitchThenRoll) {
    Quat q = eulerToQuat({30, 40, 50});
    // In a quaternion product the rightmost factor acts on a vector first, so roll is applied
    // before pitch and yaw.
    Quat manual = angleAxis(40, kUp) * angleAxis(30, kRight) * angleAxis(50, kForward);
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-5f);
}

TEST(Euler, ReportedInZeroTo360AndRoundTrips) {
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},     {-10, -20, -30},
                          {80, 350, 5}, {0, 720 + 45, 0}, {300, 10, 200}};
    for (Vec3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Vec3 back = quatToEuler(eulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever triple represents it.
        EXPECT_NEAR(angleBetween(eulerToQuat(back), eulerToQuat(e)), 0.0f, 0.05f);
    }
    // Negative angles come back a full turn higher, such as -10 as 350.
    expectNear(quatToEuler(eulerToQuat({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

// At a pitch of 90 or -90, yaw and roll turn about the same line and cannot be told apart, so only
// the rotations are compared.
TEST(Euler, StraightUpAndDownKeepYaw) {
    for (float pitch : {90.0f, -90.0f}) {
        Quat q = eulerToQuat({pitch, 30, 0});
        EXPECT_NEAR(angleBetween(eulerToQuat(quatToEuler(q)), q), 0.0f, 0.05f);
    }
}

TEST(MathHelpers, AnglesAndMoves) {
    EXPECT_FLOAT_EQ(wrapDegrees(-90), 270);
    EXPECT_FLOAT_EQ(wrapDegrees(360), 0);
    // The short way from 350 to 10 crosses zero, which makes it +20 and not -340.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12, so the move stops at the target.
    EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    expectNear(lookRotation({1, 0, 0}) * kForward, {1, 0, 0});
    expectNear(lookRotation({0, 1, 0}) * kForward, {0, 1, 0});  // parallel to up: still valid
}

}  // namespace
}  // namespace dw
