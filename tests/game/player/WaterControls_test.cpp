// The rise and sink buttons are on screen only while the creature is in water; hidden while held,
// they let go.

#include "game/player/WaterControls.h"

#include "game/common/SharedFlags.h"
#include "game/player/ControlStatics.h"
#include "game/player/Up.h"
#include "tests/game/player/ControlsScene.h"

namespace playertest {
namespace {

class InWaterOnly : public ControlsScene {
protected:
    InWaterOnly() { resetControlStatics(); }
    ~InWaterOnly() override { resetControlStatics(); }
};

TEST_F(InWaterOnly, TheControlsShowInWaterAndHideOnLandLettingGoOfAHeldOne) {
    creature();
    Up& up = onScreenButton<Up>("UpButton");
    up.player = player;
    auto& water = rt.createObject("Controls").addComponent<WaterControls>();
    water.controls = {dw::Ref<dw::SceneObject>(up.object())};

    AttackTriggerFlags::stayWater = true;
    step();
    EXPECT_TRUE(up.object().activeSelf());
    pressOn(up);
    step();
    ASSERT_TRUE(Up::press);

    AttackTriggerFlags::stayWater = false;  // up the beach, the thumb still on the button
    step();
    EXPECT_TRUE(up.object().activeSelf()) << "a moment out of the water: still there";
    step(110);  // well past the moment the controls linger
    EXPECT_FALSE(up.object().activeSelf());
    EXPECT_FALSE(Up::press) << "hidden while held, it let go";

    AttackTriggerFlags::stayWater = true;
    step();
    EXPECT_TRUE(up.object().activeSelf());
    EXPECT_FALSE(Up::press) << "back in water it waits for a new press";
}

}  // namespace
}  // namespace playertest
