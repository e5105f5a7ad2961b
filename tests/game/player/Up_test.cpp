// Up and Down, the on-screen buttons that raise the creature in water and lower it above the
// floor while held; their flags flip at every press and release.

#include "game/player/Up.h"

#include "game/player/ControlStatics.h"
#include "game/player/Down.h"
#include "tests/game/player/ControlsScene.h"

namespace playertest {
namespace {

class UpDownButtons : public ControlsScene {
protected:
    UpDownButtons() { resetControlStatics(); }
    ~UpDownButtons() override { resetControlStatics(); }

    void makeButtons(bool namedPlayer = true) {
        up = &onScreenButton<Up>("UpButton");
        down = &onScreenButton<Down>("DownButton");
        if (namedPlayer) {
            up->player = player;
            down->player = player;
        }
    }
    Up* up = nullptr;
    Down* down = nullptr;
};

TEST_F(UpDownButtons, PressAndReleaseEachFlipTheFlag) {
    creature();
    makeButtons();
    step();
    pressOn(*up);
    step();
    EXPECT_TRUE(Up::press);
    EXPECT_FALSE(Down::press);
    releaseOn(*up);
    step();
    EXPECT_FALSE(Up::press);
    // A flip, not a set: a flag that was already set (a release lost elsewhere) turns over.
    Down::press = true;
    pressOn(*down);
    step();
    EXPECT_FALSE(Down::press);
}

struct Hold {
    const char* what;
    float height;
    bool inWater, up, down;
    float after;  // height after one frame
};
class UpDownHold : public UpDownButtons, public testing::WithParamInterface<Hold> {};

// 0.7 a frame whatever the frame time; lowering only above the floor height 19.25.
TEST_P(UpDownHold, RaiseInWaterLowerAboveTheFloor) {
    const Hold& k = GetParam();
    creature({0.0f, k.height, 0.0f});
    makeButtons();
    holdAt(k.height);
    AttackTriggerC::stayWater = k.inWater;
    Up::press = k.up;
    Down::press = k.down;
    step();
    EXPECT_NEAR(height(), k.after, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(Cases, UpDownHold,
                         testing::Values(Hold{"UpOutOfWater", 25.0f, false, true, false, 25.0f},
                                         Hold{"UpInWater", 25.0f, true, true, false, 25.7f},
                                         Hold{"DownOutOfWater", 25.0f, false, false, true, 24.3f},
                                         Hold{"DownAtTheFloor", 19.25f, true, false, true, 19.25f},
                                         Hold{"DownBelowTheFloor", 3.0f, false, false, true, 3.0f},
                                         Hold{"BothInWater", 25.0f, true, true, true, 25.0f},
                                         Hold{"Neither", 25.0f, true, false, false, 25.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(UpDownButtons, HeldUpRisesAgainOnceBackInWater) {
    creature({0.0f, 25.0f, 0.0f});
    makeButtons();
    holdAt(25.0f);
    pressOn(*up);
    step(3);
    EXPECT_NEAR(height(), 25.0f, 1e-4f) << "out of water";
    AttackTriggerC::stayWater = true;
    step(2);
    EXPECT_NEAR(height(), 26.4f, 1e-4f);
}

TEST_F(UpDownButtons, HeldDownStopsOnceUnderTheFloorHeight) {
    creature({0.0f, 19.3f, 0.0f});
    makeButtons();
    holdAt(19.3f);
    pressOn(*down);
    step();
    EXPECT_NEAR(height(), 18.6f, 1e-4f);
    step(3);
    EXPECT_NEAR(height(), 18.6f, 1e-4f);
}

TEST_F(UpDownButtons, WithoutANamedPlayerTheyMoveTheCreatureTaggedPlayer) {
    creature({0.0f, 25.0f, 0.0f});
    makeButtons(false);
    holdAt(25.0f);
    Down::press = true;
    step();
    EXPECT_NEAR(height(), 24.3f, 1e-4f);
    EXPECT_EQ(down->player.get(), player);
}

TEST_F(UpDownButtons, TheyHaltWhileTheTimeScaleIsZero) {
    creature({0.0f, 25.0f, 0.0f});
    makeButtons();
    holdAt(25.0f);
    AttackTriggerC::stayWater = true;
    rt.time().setTimeScale(0.0f);  // a mission window is open
    Up::press = true;
    step(3);
    Up::press = false;
    Down::press = true;
    step(3);
    EXPECT_NEAR(height(), 25.0f, 1e-4f);
}

TEST_F(UpDownButtons, AButtonHiddenWhileHeldCountsAsLetGo) {
    // The den's sleep hides the touch controls under a finger: the release never comes, and
    // the flag must not stay set (the creature would sink by itself once they show again).
    creature({0.0f, 25.0f, 0.0f});
    makeButtons();
    holdAt(25.0f);
    pressOn(*down);
    step();
    ASSERT_TRUE(Down::press);
    canvas->setActive(false);
    EXPECT_FALSE(Down::press);
    // The finger comes up on the hidden button: nothing reaches it.
    EXPECT_FALSE(rt.service<dw::EventSystem>().pointerUpObject(down->object()));
    step();
    canvas->setActive(true);
    step(3);
    EXPECT_FALSE(Down::press);
    EXPECT_NEAR(height(), 24.3f, 1e-4f);
    pressOn(*down);
    step();
    EXPECT_TRUE(Down::press) << "and the next press works the right way round";
}

}  // namespace
}  // namespace playertest
