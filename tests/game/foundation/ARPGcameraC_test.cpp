/*
 * Runs an orbiting camera through whole frames and compares where it ends up with values worked
 * out by hand. A test adds the camera to a prepared scene, sets input axes and buttons from
 * script, steps the runtime, then reads the camera's transform and fields. Input holds its value
 * from frame to frame until it is set again, so tests clear an axis before measuring the next one.
 * Turning goes by frames rather than by seconds, so the number of steps decides the expected
 * angles.
 */
#include "game/foundation/ARPGcameraC.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FoundationScene.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"

namespace foundationtest {
namespace {

using dw::Vec3;

// The creature at the origin (tagged "Player") and the camera tagged "MainCamera".
class OrbitCamera : public testing::Test {
protected:
    // The camera object gets no camera component yet, so that a test can tilt it or give it other
    // components first.
    void SetUp() override {
        playerObject = &scene.runtime.createObject("Player");
        playerObject->setTag("Player");
        cameraObject = &scene.runtime.createObject("Camera");
        cameraObject->setTag("MainCamera");
    }
    ARPGcameraC& addCamera(Vec3 euler = Vec3(0.0f)) {
        // The rotation has to be set before the component is added, as the camera takes its
        // starting angles from it.
        cameraObject->transform().setEulerAngles(euler);
        camera = &cameraObject->addComponent<ARPGcameraC>();
        return *camera;
    }
    void axis(const char* name, float value) {
        scene.input->setAxis(name, dw::InputSource::Script, value);
    }
    void button(const char* name, bool held) {
        scene.input->setButton(name, dw::InputSource::Script, held);
    }
    // The point the camera orbits: the creature's position raised by targetHeight, which is (0,
    // 1.2, 0) for a creature at the origin. It reads the camera, so addCamera must have run.
    [[nodiscard]] Vec3 center() const {
        return playerObject->transform().position() + Vec3(0.0f, camera->targetHeight, 0.0f);
    }
    [[nodiscard]] float cameraDistance() const {
        return glm::length(cameraObject->transform().position() - center());
    }

    FoundationScene scene;
    dw::SceneObject* playerObject = nullptr;
    dw::SceneObject* cameraObject = nullptr;
    // Null until addCamera runs.
    ARPGcameraC* camera = nullptr;
};

TEST_F(OrbitCamera, OrbitsBehindTheCreatureAtItsDistance) {
    ARPGcameraC& cam = addCamera({0.0f, 30.0f, 0.0f});
    EXPECT_EQ(cam.aim,
              dw::Quat(0.0f, 0.0f, 0.0f, 0.0f));  // nothing published before the first frame
    scene.step();
    EXPECT_EQ(cam.target.get(), &playerObject->transform());
    EXPECT_EQ(cam.targetBody.get(), &playerObject->transform());
    EXPECT_EQ(cam.player.get(), playerObject);
    EXPECT_NEAR(cam.x, 30.0f, 1e-3f);
    EXPECT_NEAR(cam.y, 0.0f, 1e-3f);
    // Four units back from the centre along the view. At a heading of 30° forward is (0.5, 0,
    // 0.866), which puts the camera at about (-2, 1.2, -3.46).
    const Vec3 expected = center() - (dw::eulerToQuat({0.0f, 30.0f, 0.0f}) * dw::kForward) * 4.0f;
    EXPECT_NEAR(glm::length(cameraObject->transform().position() - expected), 0.0f, 1e-4f);
    EXPECT_LT(dw::angleBetween(cameraObject->transform().rotation(),
                               dw::eulerToQuat({0.0f, 30.0f, 0.0f})),
              0.01f);
    // The aim looks 8° higher than the view.
    EXPECT_LT(dw::angleBetween(cam.aim, dw::eulerToQuat({-8.0f, 30.0f, 0.0f})), 0.01f);

    // It follows the creature.
    playerObject->transform().setPosition({5.0f, 2.0f, -3.0f});
    scene.step();
    EXPECT_NEAR(cameraDistance(), 4.0f, 1e-4f);
}

TEST_F(OrbitCamera, TheStickAndTheMouseTurnItByAFixedAmountPerFrame) {
    ARPGcameraC& cam = addCamera();
    scene.step();
    const float x0 = cam.x;
    axis("Horizontal", 1.0f);
    scene.runtime.step(0.02f);
    EXPECT_NEAR(cam.x - x0, 5.0f, 1e-4f);
    scene.runtime.step(0.1f);  // a longer frame turns it no further
    EXPECT_NEAR(cam.x - x0, 10.0f, 1e-4f);
    axis("Mouse X", 0.5f);
    scene.step();
    // The stick is still held and adds another 5, and the mouse at 0.5 adds 0.5 * 5 = 2.5, for a
    // total of 17.5.
    EXPECT_NEAR(cam.x - x0, 10.0f + 5.0f + 2.5f, 1e-4f);
    axis("Horizontal", 0.0f);
    axis("Mouse X", 0.0f);
    axis("Mouse Y", -1.0f);  // pulling the mouse back pitches the view down: y -= -1 * 120 * 0.02
    scene.step();
    EXPECT_NEAR(cam.y, 2.4f, 1e-4f);
}

TEST_F(OrbitCamera, PitchStaysWithinItsLimits) {
    ARPGcameraC& cam = addCamera();
    axis("Mouse Y", -1.0f);  // 2.4° a frame
    // 50 frames of 2.4° would make 120°, so the limit of 70 is what stops it; the way back
    // likewise runs into -10.
    scene.step(50);
    EXPECT_NEAR(cam.y, 70.0f, 1e-4f);
    axis("Mouse Y", 1.0f);
    scene.step(50);
    EXPECT_NEAR(cam.y, -10.0f, 1e-4f);
    // The transform reports angles from 0 to 360, so a pitch of -10° reads as 350°.
    EXPECT_NEAR(cameraObject->transform().eulerAngles().x, 350.0f, 1e-2f);
}

TEST_F(OrbitCamera, ClampAngleWrapsOneTurnThenClamps) {
    // Only one turn is taken off or added, and only beyond 360 either way: 400 becomes 40, but 720
    // becomes 360 and -730 becomes -370. 350 is not beyond a turn, so it is clamped to 70 and not
    // read as -10.
    struct Case {
        float angle, min, max, expected;
    } cases[] = {
        {30, -10, 70, 30},    {80, -10, 70, 70},  {-20, -10, 70, -10}, {350, -10, 70, 70},
        {-370, -20, 70, -10}, {400, -90, 90, 40}, {720, 0, 720, 360},  {-730, -720, 0, -370},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ARPGcameraC::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(OrbitCamera, AStartTiltedUpwardsKeepsItsPitch) {
    // The rotation reads 350° for a camera tilted up by 10°: it starts at -10°, not at the top.
    ARPGcameraC& cam = addCamera({-10.0f, 45.0f, 0.0f});
    scene.step();
    EXPECT_NEAR(cam.y, -10.0f, 1e-3f);
    EXPECT_NEAR(cam.x, 45.0f, 1e-3f);
}

TEST_F(OrbitCamera, ScrollingZoomsInProportionWithinTheLimits) {
    ARPGcameraC& cam = addCamera();
    scene.step();
    axis("Mouse ScrollWheel", 0.1f);
    scene.step();
    EXPECT_NEAR(cam.distance, 4.0f - 0.1f * kStep * 80.0f * 4.0f, 1e-4f);  // 3.36
    // Each frame takes off 16% of what is left, so the distance falls from 4 to below 1 within 8
    // frames and then rests on the minimum.
    scene.step(100);
    EXPECT_FLOAT_EQ(cam.distance, 1.0f);
    EXPECT_NEAR(cameraDistance(), 1.0f, 1e-4f);
    axis("Mouse ScrollWheel", -0.5f);
    // Scrolling out at this rate multiplies the distance by 1.8 a frame: 1, 1.8, 3.24, 5.83, and
    // then the maximum of 6.
    scene.step(100);
    EXPECT_FLOAT_EQ(cam.distance, 6.0f);
    EXPECT_NEAR(cameraDistance(), 6.0f, 1e-4f);
}

TEST_F(OrbitCamera, AWallBehindTheCreaturePullsTheCameraIn) {
    // The camera looks along +Z; the wall's near face is 2 m behind the orbit centre.
    scene.box("Wall", {0.0f, 1.2f, -2.5f}, {10.0f, 10.0f, 1.0f}, Vec3(0.0f), "Wall");
    ARPGcameraC& cam = addCamera();
    scene.step();
    // The camera stops 0.28 short of the wall, so that it does not sit in the surface.
    EXPECT_NEAR(cameraDistance(), 2.0f - 0.28f, 1e-3f);
    EXPECT_NE(cam.hit.collider.get(), nullptr);
    // The recorded hit keeps the full distance to the wall, without the 0.28 taken off.
    EXPECT_NEAR(cam.hit.distance, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam.distance, 4.0f);  // the zoom is kept for when the wall is gone
}

TEST_F(OrbitCamera, OnlyWallsPullTheCameraIn) {
    // The same box as in the wall test but without the "Wall" tag, so the tag alone makes the
    // difference.
    scene.box("Rock", {0.0f, 1.2f, -2.5f}, {10.0f, 10.0f, 1.0f});
    ARPGcameraC& cam = addCamera();
    scene.step();
    EXPECT_NEAR(cameraDistance(), 4.0f, 1e-4f);
    EXPECT_EQ(cam.hit.collider.get(), nullptr);

    // A rock in front of a wall hides nothing from the wall test.
    scene.box("Wall", {0.0f, 1.2f, -3.5f}, {10.0f, 10.0f, 0.5f}, Vec3(0.0f), "Wall");
    scene.step();
    // The wall is centred at -3.5 and half a unit deep, so its near face is 3.25 behind the
    // centre. The rock still stands between the two.
    EXPECT_NEAR(cameraDistance(), 3.25f - 0.28f, 1e-3f);

    // Nor does a volume tagged "Wall" that blocks nothing.
    FoundationScene other;
    dw::SceneObject& player = other.runtime.createObject("Player");
    player.setTag("Player");
    dw::SceneObject& volume =
        other.box("Haze", {0.0f, 1.2f, -2.5f}, {10.0f, 10.0f, 1.0f}, Vec3(0.0f), "Wall");
    volume.getComponent<dw::BoxCollider>()->isTrigger = true;
    dw::SceneObject& camObject = other.runtime.createObject("Camera");
    camObject.addComponent<ARPGcameraC>();
    other.step();
    EXPECT_NEAR(glm::length(camObject.transform().position() - Vec3(0.0f, 1.2f, 0.0f)), 4.0f,
                1e-4f);
}

TEST_F(OrbitCamera, PausedTimeHaltsIt) {
    ARPGcameraC& cam = addCamera();
    scene.step();
    const Vec3 position = cameraObject->transform().position();
    const float x = cam.x;
    scene.runtime.time().setTimeScale(0.0f);
    axis("Horizontal", 1.0f);
    axis("Mouse ScrollWheel", 0.1f);
    // The creature moves during the pause as well, so a camera that still followed it would be
    // caught.
    playerObject->transform().setPosition({3.0f, 0.0f, 3.0f});
    scene.step(10);
    // Compared exactly, as ten halted frames may not shift anything, not even by rounding.
    EXPECT_EQ(cam.x, x);
    EXPECT_EQ(cam.distance, 4.0f);
    EXPECT_EQ(cameraObject->transform().position(), position);
    scene.runtime.time().setTimeScale(1.0f);
    scene.step();
    // The stick is still held, so the first running frame turns it by the usual 5; the ten paused
    // frames are not made up for.
    EXPECT_NEAR(cam.x - x, 5.0f, 1e-4f);
}

TEST_F(OrbitCamera, ThePlayerObjectOverridesAnOutsideTargetButNotTheHeight) {
    ARPGcameraC& cam = addCamera();
    dw::SceneObject& elsewhere = scene.runtime.createObject("Elsewhere");
    elsewhere.transform().setPosition({10.0f, 0.0f, 10.0f});
    scene.step();
    // Set after the first frame, so it replaces a target the camera has already found, and the
    // next frame has to put the player back.
    cam.target = &elsewhere.transform();
    cam.targetHeight = 2.0f;
    scene.step();
    EXPECT_EQ(cam.target.get(), &playerObject->transform());
    EXPECT_NEAR(cameraDistance(), 4.0f, 1e-4f);  // about (0, 2, 0)

    // Without a "Player" the outside target holds.
    scene.runtime.destroy(*playerObject);
    // A frame passes before the new target is set, so that the camera has noticed the player is
    // gone.
    scene.step();
    cam.target = &elsewhere.transform();
    scene.step();
    EXPECT_EQ(cam.player.get(), nullptr);
    // The height of 2 set earlier still applies, so the camera orbits (10, 2, 10).
    EXPECT_NEAR(glm::length(cameraObject->transform().position() - Vec3(10.0f, 2.0f, 10.0f)), 4.0f,
                1e-4f);

    // With no target at all it stays where it is.
    scene.runtime.destroy(elsewhere);
    scene.step();
    const Vec3 still = cameraObject->transform().position();
    scene.step(3);
    EXPECT_EQ(cameraObject->transform().position(), still);
}

TEST_F(OrbitCamera, AimingOrLockOnTurnsTheBodyToTheCameraHeading) {
    ARPGcameraC& cam = addCamera({20.0f, 0.0f, 0.0f});
    axis("Horizontal", 1.0f);
    scene.step(3);
    EXPECT_NEAR(playerObject->transform().eulerAngles().y, 0.0f, 1e-3f);  // left alone

    // "Mouse X" is held as a button here, not moved as an axis. The stick keeps turning the
    // camera, so the body has to match the heading of the latest frame.
    for (const char* held : {"Fire2", "Mouse X"}) {
        button(held, true);
        scene.step();
        EXPECT_LT(dw::angleBetween(playerObject->transform().rotation(),
                                   dw::eulerToQuat({0.0f, cam.x, 0.0f})),
                  0.01f)
            << held;
        // Released again, so that each button, and the lock-on after them, is tested alone.
        button(held, false);
    }
    cam.lockOn = true;
    scene.step(4);
    // Yaw only: the body does not pitch with the 20° view.
    EXPECT_LT(dw::angleBetween(playerObject->transform().rotation(),
                               dw::eulerToQuat({0.0f, cam.x, 0.0f})),
              0.01f);

    // A separate body turns instead of the target.
    dw::SceneObject& body = scene.runtime.createObject("Body");
    cam.targetBody = &body.transform();
    scene.step();
    EXPECT_LT(dw::angleBetween(body.transform().rotation(), dw::eulerToQuat({0.0f, cam.x, 0.0f})),
              0.01f);
}

TEST_F(OrbitCamera, FilesSetItsFieldsByName) {
    // The library needs a directory to open, but the template comes from the text below, not from
    // a file.
    auto library = dw::ContentLibrary::open(std::filesystem::temp_directory_path());
    library->addTemplateText("OrbitRig", R"({
        "children": [
            {"name": "Pivot"},
            {"name": "Camera", "tag": "MainCamera", "components": [{"type": "ARPGcameraC", "fields": {
                "target": "Pivot", "targetHeight": 1.6, "distance": 5, "maxDistance": 8, "minDistance": 2,
                "yMinLimit": -20, "yMaxLimit": 60, "xSpeed": 100, "aimAngle": 4, "lockOn": true}}]}
        ]})");
    dw::SceneObject* rig =
        scene.runtime.instantiate(library->findTemplate("OrbitRig"), Vec3(0.0f), dw::kIdentity);
    ASSERT_NE(rig, nullptr);
    auto* cam = rig->transform().find("Camera")->object().getComponent<ARPGcameraC>();
    ASSERT_NE(cam, nullptr);
    // A target given by name in the file ends up as the transform of that object within the same
    // rig.
    EXPECT_EQ(cam->target.get(), rig->transform().find("Pivot"));
    EXPECT_EQ(cam->targetHeight, 1.6f);
    EXPECT_EQ(cam->distance, 5.0f);
    EXPECT_EQ(cam->maxDistance, 8.0f);
    EXPECT_EQ(cam->minDistance, 2.0f);
    EXPECT_EQ(cam->yMinLimit, -20.0f);
    EXPECT_EQ(cam->yMaxLimit, 60.0f);
    EXPECT_EQ(cam->xSpeed, 100.0f);
    // Not named in the file, so it keeps its default.
    EXPECT_EQ(cam->ySpeed, 120.0f);
    EXPECT_EQ(cam->aimAngle, 4.0f);
    EXPECT_TRUE(cam->lockOn);
}

TEST_F(OrbitCamera, ARigidBodyOnTheCameraDoesNotTurnIt) {
    // Added before the camera component, so that the body is there when the camera sets itself up
    // and freezes its rotation.
    auto& body = cameraObject->addComponent<dw::Rigidbody>();
    body.useGravity = false;
    addCamera();
    scene.step();
    EXPECT_TRUE(body.freezeRotation);
}

}  // namespace
}  // namespace foundationtest
