// SwitchAimModeC: P switches between the camera's aim and the ray-cast aim, moving the orbit
// camera's pivot and lock with it.

#include "game/player/SwitchAimModeC.h"

#include "tests/game/player/PlayerScene.h"

namespace playertest {
namespace {

using Aim = AttackTriggerC::AimType;

class AimSwitch : public PlayerScene {
protected:
    /// The creature with the switch beside its attack controller, and the orbit camera.
    void creatureWithSwitch(bool zoomPoint = true) {
        camera();
        creature({0.0f, 0.05f, 0.0f}, [&] {
            aim = &player->addComponent<SwitchAimModeC>();
            if (!zoomPoint) return;
            zoom = &rt.createObject("ZoomPoint", &player->transform());
            zoom->transform().setLocalPosition({0.9f, 0.6f, 0.0f});
            attack->cameraZoomPoint = &zoom->transform();
        });
    }
    void tapP() {
        key(dw::KeyCode::P, true);
        step();
        key(dw::KeyCode::P, false);
        step();
    }
    SwitchAimModeC* aim = nullptr;
    dw::SceneObject* zoom = nullptr;
};

TEST_F(AimSwitch, PTurnsToTheRayCastAimOverTheShoulder) {
    creatureWithSwitch();
    ASSERT_EQ(attack->aimingType, Aim::Normal);
    tapP();
    EXPECT_EQ(attack->aimingType, Aim::Raycast);
    EXPECT_FLOAT_EQ(orbit->targetHeight, 1.2f);
    EXPECT_TRUE(orbit->lockOn);
}

TEST_F(AimSwitch, TheSwitchPointsTheCameraAtTheZoomPointUntilTheCameraRereadsThePlayer) {
    creatureWithSwitch();
    aim->SwitchMode();
    EXPECT_EQ(orbit->target.get(), &zoom->transform());
    step();  // the orbit camera takes the creature tagged "Player" again every frame
    EXPECT_EQ(orbit->target.get(), &player->transform());
}

TEST_F(AimSwitch, PTwiceReturnsTheCameraToTheCreatureWithoutLock) {
    creatureWithSwitch();
    tapP();
    tapP();
    EXPECT_EQ(attack->aimingType, Aim::Normal);
    EXPECT_EQ(orbit->target.get(), &player->transform());
    EXPECT_FLOAT_EQ(orbit->targetHeight, 1.6f);
    EXPECT_FALSE(orbit->lockOn);
}

TEST_F(AimSwitch, WithoutAZoomPointTheCameraKeepsItsTargetButStillLowersAndLocks) {
    creatureWithSwitch(false);
    dw::SceneObject& elsewhere = rt.createObject("Elsewhere");
    orbit->target = &elsewhere.transform();
    aim->targetHeightRayCast = 0.9f;
    player->sendMessage("SwitchMode", {}, true);  // the aim button
    EXPECT_EQ(attack->aimingType, Aim::Raycast);
    EXPECT_EQ(orbit->target.get(), &elsewhere.transform());
    EXPECT_FLOAT_EQ(orbit->targetHeight, 0.9f);
    EXPECT_TRUE(orbit->lockOn);
}

TEST_F(AimSwitch, WithoutAnOrbitCameraOnlyTheAimModeChanges) {
    creature({0.0f, 0.05f, 0.0f}, [&] { aim = &player->addComponent<SwitchAimModeC>(); });
    tapP();
    EXPECT_EQ(attack->aimingType, Aim::Raycast);
    tapP();
    EXPECT_EQ(attack->aimingType, Aim::Normal);
}

}  // namespace
}  // namespace playertest
