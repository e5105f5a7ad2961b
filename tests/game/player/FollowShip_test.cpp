// The ship's chase camera: behind the target at the shared distance, the height and the heading
// damped, looking at the target; the shorter way round; nothing without a target.

#include "game/player/FollowShip.h"

#include <gtest/gtest.h>

#include "ShipScene.h"
#include "engine/core/Transform.h"

namespace shiptest {
namespace {

using dw::Vec3;

// Builds a target and a camera with a FollowShip in a small world, steps frames, and compares the
// camera's pose with values worked out by hand. The camera starts 10 behind the target and 5 above
// it, so only its height and, where the headings differ, its heading have a gap to close. Distance
// and height are statics shared by all followers, so a test sets them after building its scene.
struct ChaseCamera : ShipWorld {
    ChaseCamera(float targetHeading, float cameraHeading) {
        dw::BuildScope scope(rt);
        target = &rt.createObject("Target");
        // The target also carries 5 degrees of roll, while the expected positions follow from its
        // heading alone.
        target->transform().setPositionAndRotation({4.0f, 1.0f, -3.0f},
                                                   dw::eulerToQuat({0.0f, targetHeading, 5.0f}));
        camera = &rt.createObject("Camera");
        camera->transform().setPositionAndRotation({4.0f, 6.0f, -13.0f},
                                                   dw::eulerToQuat({10.0f, cameraHeading, 0.0f}));
        follow = &camera->addComponent<FollowShip>();
        follow->target = &target->transform();
    }
    [[nodiscard]] float heading() const { return camera->transform().eulerAngles().y; }

    dw::SceneObject* target = nullptr;
    dw::SceneObject* camera = nullptr;
    FollowShip* follow = nullptr;
};

TEST(FollowShip, TheSharedHeightAndDistanceStartAtFourteenAndTen) {
    ShipWorld w;  // puts the game's statics back
    EXPECT_FLOAT_EQ(FollowShip::height, 14.0f);
    EXPECT_FLOAT_EQ(FollowShip::distance, 10.0f);
}

TEST(FollowShip, ItSitsTheDistanceBehindAndLooksAtTheTarget) {
    ChaseCamera c(0.0f, 0.0f);
    c.step();
    const Vec3 camera = c.camera->transform().position();
    const Vec3 target = c.target->transform().position();
    EXPECT_NEAR(glm::length(dw::Vec2(camera.x - target.x, camera.z - target.z)), 10.0f, 1e-4f)
        << "the distance is exact at once";
    EXPECT_NEAR(camera.x, target.x, 1e-4f);
    EXPECT_LT(camera.z, target.z) << "behind the target's heading";
    EXPECT_NEAR(dw::angleBetween(c.camera->transform().forward(), target - camera), 0.0f, 0.01f);
    // The height closes heightDamping × dt of its gap: from 6 towards 1 + 14.
    EXPECT_NEAR(camera.y, 6.0f + (15.0f - 6.0f) * 2.0f * kDt, 1e-4f);
}

TEST(FollowShip, TheHeadingTurnsTheShorterWayThroughZero) {
    ChaseCamera c(10.0f, 350.0f);
    // The start gap is 10 - 350 taken the short way, which is 20 degrees.
    float previousGap = 20.0f;
    for (int i = 0; i < 200; ++i) {
        c.step();
        const float h = c.heading();
        const float gap = dw::deltaAngle(h, 10.0f);
        // The short way runs up from 350 through 0 to 10. A turn the long way would fall below
        // 349.9 and fail here in its first frames.
        ASSERT_TRUE(h >= 349.9f || h <= 10.01f) << "frame " << i << ": " << h;
        ASSERT_GE(gap, -1e-3f) << "it never passes the target's heading";
        ASSERT_LE(gap, previousGap + 1e-3f) << "frame " << i;
        previousGap = gap;
    }
    EXPECT_NEAR(c.heading(), 10.0f, 0.05f);
}

TEST(FollowShip, EachFrameClosesRotationDampingTimesDtOfTheHeadingGap) {
    ChaseCamera c(90.0f, 30.0f);
    c.step();
    // The gap is 90 - 30 = 60 degrees and the damping is 3, so one frame covers 60 × 3 × dt of it.
    EXPECT_NEAR(c.heading(), 30.0f + 60.0f * 3.0f * kDt, 0.01f);
}

TEST(FollowShip, TheSharedValuesPlaceIt) {
    ChaseCamera c(0.0f, 0.0f);
    // Set after the scene is made, because making a ShipWorld puts the statics back.
    FollowShip::distance = 4.0f;
    FollowShip::height = 0.0f;
    c.follow->heightDamping = 100.0f;  // the whole gap at once
    c.step();
    const Vec3 camera = c.camera->transform().position();
    // Target z is -3 and the new distance 4, so the camera belongs at -7; with a height of 0 it
    // sits level with the target at y 1.
    EXPECT_NEAR(camera.z, -3.0f - 4.0f, 1e-4f);
    EXPECT_NEAR(camera.y, 1.0f, 1e-4f);
}

TEST(FollowShip, WithoutATargetTheCameraStaysWhereItIs) {
    ChaseCamera c(0.0f, 25.0f);
    c.follow->target = nullptr;
    const Vec3 before = c.camera->transform().position();
    const dw::Quat facing = c.camera->transform().rotation();
    c.step(10);
    EXPECT_EQ(c.camera->transform().position(), before);
    EXPECT_EQ(c.camera->transform().rotation(), facing);

    // A target removed while followed likewise.
    ChaseCamera d(0.0f, 0.0f);
    d.step();
    d.rt.destroy(*d.target);
    d.step();
    // Read one step after the destroy, so the five frames that follow are compared with a camera
    // that has already lost its target.
    const Vec3 left = d.camera->transform().position();
    d.step(5);
    EXPECT_EQ(d.camera->transform().position(), left);
}

}  // namespace
}  // namespace shiptest
