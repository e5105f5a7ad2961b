// Camera: rays through the view, projection of world points, viewport rectangles.

#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace dw {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    Runtime runtime;
    Camera* camera = nullptr;
    void SetUp() override {
        runtime.service<Screen>().setSize(1280, 720);
        SceneObject& o = runtime.createObject("Camera");
        o.transform().setPosition({1, 2, 3});
        camera = &o.addComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }
};

TEST_F(CameraTest, RaysThroughTheCentreAndTheCorners) {
    const float halfV = std::tan(glm::radians(30.0f));
    const float halfH = halfV * 1280.0f / 720.0f;
    struct Case {
        Vec2 viewport;
        Vec3 direction;  // in camera space, before normalising
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0, 1}},           {{0.0f, 0.0f}, {-halfH, halfV, 1}},  // top-left
        {{1.0f, 0.0f}, {halfH, halfV, 1}},                                        // top-right
        {{0.0f, 1.0f}, {-halfH, -halfV, 1}},                                      // bottom-left
        {{1.0f, 1.0f}, {halfH, -halfV, 1}},                                       // bottom-right
    };
    for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{20, 90, 0}, Vec3{-10, 200, 15}}) {
        camera->transform().setEulerAngles(euler);
        Quat q = camera->transform().rotation();
        for (const Case& c : cases) {
            Ray ray = camera->viewportPointToRay(c.viewport);
            Vec3 expected = q * glm::normalize(c.direction);
            expectNear(ray.direction, expected);
            // The ray starts on the near plane.
            float depth = glm::dot(ray.origin - camera->transform().position(),
                                   camera->transform().forward());
            EXPECT_NEAR(depth, camera->nearClipPlane, 1e-3f);
            // Screen points are pixels of the same view.
            Ray screen = camera->screenPointToRay({c.viewport.x * 1280.0f, c.viewport.y * 720.0f});
            expectNear(screen.direction, expected);
        }
    }
}

TEST_F(CameraTest, WorldToScreenRoundTrips) {
    camera->transform().setEulerAngles({15, 40, 0});
    const Vec3 points[] = {{1, 2, 13}, {6, 0, 8}, {-3, 5, 20}};
    for (Vec3 p : points) {
        Vec3 s = camera->worldToScreenPoint(p);
        if (s.z <= 0.0f) continue;
        expectNear(camera->screenToWorldPoint(s), p, 2e-3f);
    }
    // Straight ahead lands in the middle of the screen, at its distance.
    camera->transform().setRotation(kIdentity);
    expectNear(camera->worldToScreenPoint({1, 2, 13}), {640, 360, 10});
    // Up and right in the world are up (smaller y) and right on the screen.
    Vec3 upRight = camera->worldToScreenPoint({2, 3, 13});
    EXPECT_GT(upRight.x, 640.0f);
    EXPECT_LT(upRight.y, 360.0f);
    // Behind the camera: negative depth, and left stays left.
    Vec3 behind = camera->worldToScreenPoint({0, 2, -7});
    EXPECT_LT(behind.z, 0.0f);
    EXPECT_LT(behind.x, 640.0f);
}

TEST_F(CameraTest, AMinimapRectangleMapsItsOwnPixels) {
    camera->rect = {0.75f, 0.0f, 0.25f, 0.25f};  // top-right corner
    Vec4 px = camera->pixelRect();
    EXPECT_FLOAT_EQ(px.x, 960.0f);
    EXPECT_FLOAT_EQ(px.y, 0.0f);
    EXPECT_FLOAT_EQ(px.z, 320.0f);
    EXPECT_FLOAT_EQ(px.w, 180.0f);
    EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-5f);
    // The middle of the minimap's pixels is the middle of its view.
    expectNear(camera->screenPointToRay({1120, 90}).direction, camera->transform().forward());
    // A rect hanging off the screen is clipped to it.
    camera->rect = {0.9f, -0.5f, 0.5f, 1.0f};
    px = camera->pixelRect();
    EXPECT_FLOAT_EQ(px.y, 0.0f);
    EXPECT_FLOAT_EQ(px.x + px.z, 1280.0f);
}

TEST_F(CameraTest, MainIsTheTaggedCamera) {
    EXPECT_EQ(Camera::main(runtime), nullptr);
    camera->object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(runtime), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(runtime), nullptr);
}

TEST_F(CameraTest, ShownIsTheFullScreenCameraDrawnLast) {
    EXPECT_EQ(Camera::shown(runtime), camera);
    Camera& minimap = runtime.createObject("Minimap").addComponent<Camera>();
    minimap.depth = 10;
    minimap.rect = {0.75f, 0.0f, 0.25f, 0.25f};
    EXPECT_EQ(Camera::shown(runtime), camera) << "a corner is not the picture";
    SceneObject& finisher = runtime.createObject("AttackCam");
    Camera& over = finisher.addComponent<Camera>();
    over.depth = 5;
    EXPECT_EQ(Camera::shown(runtime), &over);
    finisher.setActive(false);
    EXPECT_EQ(Camera::shown(runtime), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::shown(runtime), nullptr);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    camera->orthographic = true;
    camera->orthographicSize = 10.0f;
    Ray a = camera->viewportPointToRay({0.0f, 0.0f});
    Ray b = camera->viewportPointToRay({1.0f, 1.0f});
    expectNear(a.direction, {0, 0, 1});
    expectNear(b.direction, {0, 0, 1});
    EXPECT_NEAR(a.origin.y - b.origin.y, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace dw
