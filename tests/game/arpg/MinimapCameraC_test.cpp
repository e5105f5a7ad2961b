/*
 * Moves a target about and checks that the map camera hangs straight above it after each step,
 * looking down with world forward at the top of the picture. Height is added to the target's own,
 * and the target's facing is ignored. Without a target the camera keeps its last position.
 */
#include "game/arpg/MinimapCameraC.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using dw::Vec3;

class MinimapCamera : public testing::Test {
protected:
    void SetUp() override {
        dw::Log::setEcho(false);
        creature = &runtime.createObject("Player");
        cameraObject = &runtime.createObject("MapCamera");
        // Away from the target and the default height, so any unwanted move shows.
        cameraObject->transform().setPosition({7.0f, 50.0f, 7.0f});
        minimap = &cameraObject->addComponent<MinimapCameraC>();
    }
    dw::Runtime runtime;
    dw::SceneObject* creature = nullptr;
    dw::SceneObject* cameraObject = nullptr;
    MinimapCameraC* minimap = nullptr;
};

TEST_F(MinimapCamera, HangsAboveItsTargetLookingDownWithNorthUp) {
    minimap->target = &creature->transform();
    creature->transform().setPosition({3.0f, -2.0f, 4.0f});
    runtime.step(0.02f);
    // The default height of 30 on top of the target's -2 gives 28.
    EXPECT_EQ(cameraObject->transform().position(), Vec3(3.0f, 28.0f, 4.0f));
    const dw::Transform& t = cameraObject->transform();
    EXPECT_NEAR(glm::length(t.forward() - Vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(t.up() - dw::kForward), 0.0f, 1e-5f);

    // It follows every move, whatever way the target faces.
    creature->transform().setPositionAndRotation({-10.0f, 0.0f, 2.5f},
                                                 dw::eulerToQuat({0.0f, 135.0f, 0.0f}));
    minimap->height = 12.0f;
    runtime.step(0.02f);
    EXPECT_EQ(cameraObject->transform().position(), Vec3(-10.0f, 12.0f, 2.5f));
    EXPECT_NEAR(glm::length(t.up() - dw::kForward), 0.0f, 1e-5f);
}

TEST_F(MinimapCamera, StaysPutWithoutATarget) {
    runtime.step(0.02f);
    EXPECT_EQ(cameraObject->transform().position(), Vec3(7.0f, 50.0f, 7.0f));
    minimap->target = &creature->transform();
    runtime.step(0.02f);
    runtime.destroy(*creature);
    runtime.step(0.02f);
    EXPECT_FALSE(minimap->target);
    runtime.step(0.02f);
    // The creature stood at the origin, so the one step spent following it left the camera at its
    // height of 30, where it stays.
    EXPECT_EQ(cameraObject->transform().position(), Vec3(0.0f, 30.0f, 0.0f));
}

}  // namespace
