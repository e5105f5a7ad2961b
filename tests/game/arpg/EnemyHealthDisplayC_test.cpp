// The health bar of the last character a shooter hit.

#include "game/arpg/EnemyHealthDisplayC.h"

#include <gtest/gtest.h>

#include <memory>

#include "TargetDummy.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace {

using arpgtest::TargetDummy;

class EnemyHealth : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;
    // The display is made in the initialiser list, which works because rt is declared before it.
    // The textures are declared after it, so they are assigned in the body, when all members
    // exist.
    EnemyHealth() : display(rt.createObject("whale").addComponent<EnemyHealthDisplayC>()) {
        rt.service<dw::GuiPass>();
        display.border = border;
        display.hpBar = fill;
    }
    TargetDummy& enemy(int health, int maxHealth) {
        dw::SceneObject& o = rt.createObject("shark");
        o.setTag("Untagged");
        TargetDummy& s = o.addComponent<TargetDummy>();
        s.health = health;
        s.maxHealth = maxHealth;
        return s;
    }
    // Runs one frame and returns the commands of that frame by reference. A test that needs them
    // past another step must copy them.
    const std::vector<dw::GuiCommand>& drawn() {
        rt.step(kDt);
        return rt.service<dw::GuiPass>().lastFrame();
    }

    dw::Runtime rt;
    EnemyHealthDisplayC& display;
    std::shared_ptr<dw::Texture2D> border = std::make_shared<dw::Texture2D>("border", 2, 2);
    std::shared_ptr<dw::Texture2D> fill = std::make_shared<dw::Texture2D>("fill", 2, 2);
};

TEST_F(EnemyHealth, ShowsTheTargetsLiveHealthForAWhile) {
    EXPECT_TRUE(drawn().empty()) << "nothing before the first hit";
    TargetDummy& s = enemy(150, 200);
    display.ShowTarget(200, s.object(), "Hammerhead");
    auto cmds = drawn();
    // Border, fill and text, in drawing order. The fill is 300 x 150 / 200 = 225 wide.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].texture, border);
    EXPECT_FLOAT_EQ(cmds[0].rect.x, (1280.0f - 300.0f) / 2.0f);
    EXPECT_FLOAT_EQ(cmds[0].rect.width, 300.0f);
    EXPECT_EQ(cmds[1].texture, fill);
    EXPECT_FLOAT_EQ(cmds[1].rect.width, 225.0f);
    EXPECT_EQ(cmds[2].text, "Hammerhead  150/200");

    // Changed on the target without another ShowTarget, so the bar must read the health each
    // frame: 300 x 50 / 200 = 75.
    s.health = 50;
    cmds = drawn();
    EXPECT_FLOAT_EQ(cmds[1].rect.width, 75.0f);

    // 5 x 32 frames are five seconds, on top of the two already drawn since the hit.
    for (int i = 0; i < 5 * 32; ++i) rt.step(kDt);
    EXPECT_TRUE(drawn().empty()) << "gone five seconds after the hit";
}

TEST_F(EnemyHealth, KeepsTheEmptyBarOfATargetThatDiedAndWasRemoved) {
    TargetDummy& s = enemy(10, 100);
    display.ShowTarget(100, s.object(), "Shark");
    s.health = 0;
    // This frame lets the display see the health of 0 while the target still exists. After the
    // removal it can only show what it last read.
    drawn();
    rt.destroy(s.object());
    const auto& cmds = drawn();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_FLOAT_EQ(cmds[1].rect.width, 0.0f);
    EXPECT_EQ(cmds[2].text, "Shark  0/100");
}

TEST_F(EnemyHealth, FillStaysWithinTheBar) {
    TargetDummy& s = enemy(500, 100);
    display.ShowTarget(100, s.object(), "Big");
    // 500 of 100 health would make a fill of 1500, so it is held at the bar's 300.
    EXPECT_FLOAT_EQ(drawn()[1].rect.width, 300.0f);
    // A maximum of zero must not be divided by, and the fill is empty even though the target has
    // health.
    display.ShowTarget(0, s.object(), "Odd");
    EXPECT_FLOAT_EQ(drawn()[1].rect.width, 0.0f);
}

TEST_F(EnemyHealth, OverTheTargetTheBarFollowsItsHeadAndFloatsOffTheHud) {
    dw::SceneObject& cam = rt.createObject("camera");
    cam.setTag("MainCamera");
    cam.addComponent<dw::Camera>();
    display.overTarget = true;
    display.barWidth = 140.0f;
    display.barHeight = 12.0f;
    TargetDummy& s = enemy(90, 120);
    s.transform().setPosition({0.0f, -display.headHeight, 10.0f});  // its head at the centre
    display.ShowTarget(120, s.object(), "Shark");
    auto cmds = drawn();
    ASSERT_EQ(cmds.size(), 3u);
    // In this mode the name comes first, then border and fill, unlike the bar at the top of the
    // screen.
    EXPECT_EQ(cmds[0].text, "Shark  90/120");
    EXPECT_LT(cmds[0].rect.yMax(), cmds[1].rect.y + 0.01f) << "the name over the bar";
    EXPECT_NEAR(cmds[1].rect.center().x, 640.0f, 0.01f);
    EXPECT_NEAR(cmds[1].rect.y, 360.0f, 0.01f);
    // 140 x 90 / 120 = 105.
    EXPECT_FLOAT_EQ(cmds[2].rect.width, 105.0f);
    // One shared group for all three lets the GUI pass move name and bar together when it keeps
    // them off the HUD.
    for (const dw::GuiCommand& c : cmds) EXPECT_EQ(c.floatGroup, cmds[0].floatGroup);
    EXPECT_GT(cmds[0].floatGroup, 0);

    s.transform().setPosition({2.0f, 0.0f, 10.0f});
    EXPECT_GT(drawn()[1].rect.x, 640.0f) << "it moves with its target";
    s.transform().setPosition({0.0f, 0.0f, -10.0f});
    EXPECT_TRUE(drawn().empty()) << "behind the camera";
}

}  // namespace
