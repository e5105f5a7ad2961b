// MinimapOnOffC: the M key and the map button show and hide the minimap camera.

#include "game/player/MinimapOnOffC.h"

#include "game/arpg/MinimapCameraC.h"
#include "tests/game/player/PlayerScene.h"

namespace playertest {
namespace {

class MinimapSwitch : public PlayerScene {
protected:
    /// The object tagged "Minimap" with the switch, and the camera below it.
    void minimap() {
        dw::BuildScope scope(rt);
        holder = &rt.createObject("MapCamera");
        holder->setTag("Minimap");
        cam = &rt.createObject("Camera", &holder->transform());
        cam->addComponent<dw::Camera>();
        minimapCam = &cam->addComponent<MinimapCameraC>();
        onOff = &holder->addComponent<MinimapOnOffC>();
        onOff->minimapCam = cam;
    }
    void tapM() {
        key(dw::KeyCode::M, true);
        step();
        key(dw::KeyCode::M, false);
        step();
    }
    dw::SceneObject* holder = nullptr;
    dw::SceneObject* cam = nullptr;
    MinimapCameraC* minimapCam = nullptr;
    MinimapOnOffC* onOff = nullptr;
};

TEST_F(MinimapSwitch, TheMKeyFlipsTheCameraOnceAPress) {
    minimap();
    creature();
    ASSERT_TRUE(cam->activeSelf());
    key(dw::KeyCode::M, true);
    step(5);  // held: one flip only
    EXPECT_FALSE(cam->activeSelf());
    key(dw::KeyCode::M, false);
    step();
    tapM();
    EXPECT_TRUE(cam->activeSelf());
}

TEST_F(MinimapSwitch, TheMapButtonCallsOnOffCamera) {
    minimap();
    creature();
    holder->sendMessage("OnOffCamera", {}, true);
    EXPECT_FALSE(cam->activeSelf());
    holder->sendMessage("OnOffCamera", {}, true);
    EXPECT_TRUE(cam->activeSelf());
}

TEST_F(MinimapSwitch, WithoutACameraTheKeyDoesNothing) {
    minimap();
    onOff->minimapCam = nullptr;
    creature();
    tapM();
    EXPECT_TRUE(cam->activeSelf());
}

TEST_F(MinimapSwitch, TheAttackControllerPointsTheHiddenCameraAtTheCreature) {
    minimap();
    onOff->OnOffCamera();  // hidden before the creature arrives
    creature();
    EXPECT_EQ(minimapCam->target.get(), &player->transform());
}

}  // namespace
}  // namespace playertest
