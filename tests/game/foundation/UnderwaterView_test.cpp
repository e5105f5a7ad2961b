#include "game/foundation/UnderwaterView.h"

#include <gtest/gtest.h>

#include "FoundationScene.h"
#include "engine/render/Camera.h"

namespace foundationtest {
namespace {

// A sea 10 m deep whose surface is at y 0, a dry trigger beside it, and a camera with the view.
class UnderwaterViewTest : public testing::Test {
protected:
    void SetUp() override {
        dw::SceneObject& sea = scene.box("Sea", {0, -5, 0}, {40, 10, 40}, {}, "Water");
        sea.getComponent<dw::BoxCollider>()->isTrigger = true;
        dw::SceneObject& dry = scene.box("Shade", {60, -5, 0}, {20, 10, 20});
        dry.getComponent<dw::BoxCollider>()->isTrigger = true;
        dw::SceneObject& o = scene.runtime.createObject("Camera");
        camera = &o.addComponent<dw::Camera>();
        o.addComponent<UnderwaterView>();
    }
    bool underwaterAt(dw::Vec3 eye) {
        camera->transform().setPosition(eye);
        scene.step();
        return camera->underwater;
    }

    FoundationScene scene;
    dw::Camera* camera = nullptr;
};

TEST_F(UnderwaterViewTest, TheCameraIsUnderWaterWhileItsEyeIsInAWaterVolume) {
    EXPECT_TRUE(underwaterAt({0, -3, 0}));
    EXPECT_FALSE(underwaterAt({0, 2, 0})) << "above the surface";
    EXPECT_TRUE(underwaterAt({19, -0.1f, 19})) << "just under it, at the edge";
    EXPECT_FALSE(underwaterAt({60, -5, 0})) << "in a volume that is not water";
    EXPECT_FALSE(underwaterAt({0, -12, 0})) << "below the water, in the rock";
}

TEST_F(UnderwaterViewTest, FollowsTheCameraAfterItMovedInTheFrame) {
    // A camera that moves in its late update, as the orbit camera does, before the view looks.
    struct Diver : dw::Component {
        dw::Vec3 to{0.0f};
        void lateUpdate() override { transform().setPosition(to); }
    };
    dw::SceneObject& o = scene.runtime.createObject("Diving");
    Diver& diver = o.addComponent<Diver>();
    auto& cam = o.addComponent<dw::Camera>();
    o.addComponent<UnderwaterView>();
    diver.to = {0, -4, 0};
    scene.step();
    EXPECT_TRUE(cam.underwater) << "in the frame it dived";
    diver.to = {0, 4, 0};
    scene.step();
    EXPECT_FALSE(cam.underwater);
}

}  // namespace
}  // namespace foundationtest
