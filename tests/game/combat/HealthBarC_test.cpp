// The player's status panel: the rectangles and texts recorded in the GUI pass.

#include "game/combat/HealthBarC.h"

#include <memory>
#include <vector>

#include "CombatScene.h"
#include "engine/gui/GuiPass.h"
#include "engine/render/Texture2D.h"

namespace {

class HealthBar : public CombatScene {
protected:
    // The result is dropped: the call is there to have the GUI pass in the runtime before a frame
    // is drawn.
    HealthBar() { rt.service<dw::GuiPass>(); }

    StatusC& player() {
        StatusC& s = character("whale", "Player", 0);
        s.health = 85;
        s.maxHealth = 100;
        // A fraction on purpose: the bar uses 37.9 of 50, which is 75.8 %, while the text shows
        // the whole part, 37.
        s.mana = 37.9f;
        s.maxMana = 50;
        s.exp = 30;
        s.maxExp = 100;
        s.level = 4;
        return s;
    }
    HealthBarC& panel() {
        HealthBarC& bar = rt.createObject("HUD").addComponent<HealthBarC>();
        bar.maxHpBar = frame;
        bar.hpBar = hp;
        bar.mpBar = mp;
        bar.expBar = xp;
        return bar;
    }
    // Steps one frame first, so changes made to the status before the call show up in the result.
    // The reference leads to the pass's own record, which a test that draws twice should copy if
    // it needs the older commands.
    const std::vector<dw::GuiCommand>& drawn() {
        frames(1);
        return rt.service<dw::GuiPass>().lastFrame();
    }

    std::shared_ptr<dw::Texture2D> frame = std::make_shared<dw::Texture2D>("frame", 4, 4);
    std::shared_ptr<dw::Texture2D> hp = std::make_shared<dw::Texture2D>("hp", 4, 4);
    std::shared_ptr<dw::Texture2D> mp = std::make_shared<dw::Texture2D>("mp", 4, 4);
    std::shared_ptr<dw::Texture2D> xp = std::make_shared<dw::Texture2D>("xp", 4, 4);
};

// The width gets a wider tolerance because it comes from a division and a scale; the other three
// values are fixed layout numbers.
void expectRect(const dw::GuiCommand& c, dw::Rect r) {
    EXPECT_FLOAT_EQ(c.rect.x, r.x);
    EXPECT_FLOAT_EQ(c.rect.y, r.y);
    EXPECT_NEAR(c.rect.width, r.width, 1e-3f);
    EXPECT_FLOAT_EQ(c.rect.height, r.height);
}

TEST_F(HealthBar, DrawsFrameBarsLevelAndValuesInOrder) {
    player();
    HealthBarC& bar = panel();
    // Two different sizes show which style each text uses: the level takes the first, the health
    // value the second.
    bar.textStyle.fontSize = 30;
    bar.hpTextStyle.fontSize = 12;
    const auto& cmds = drawn();
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_FLOAT_EQ(bar.hptext, 160.0f);

    EXPECT_EQ(cmds[0].texture, frame);
    expectRect(cmds[0], {20, 20, 310, 115});
    EXPECT_EQ(cmds[1].texture, hp);
    expectRect(cmds[1], {152, 48, 136, 19});  // 1.6 x 85 %
    EXPECT_EQ(cmds[2].texture, mp);
    expectRect(cmds[2], {152, 71, 109, 19});  // whole part of 1.45 x 75.8 %
    EXPECT_EQ(cmds[3].texture, xp);
    expectRect(cmds[3], {152, 94, 48, 8});  // 1.6 x 30 %

    EXPECT_EQ(cmds[4].type, dw::GuiCommandType::Label);
    EXPECT_EQ(cmds[4].text, "4");
    expectRect(cmds[4], {24, 86, 50, 50});
    EXPECT_EQ(cmds[4].style.fontSize, 30);
    EXPECT_EQ(cmds[5].text, "85/100");
    expectRect(cmds[5], {152, 48, 160, 19});
    EXPECT_EQ(cmds[5].style.fontSize, 12);
    EXPECT_EQ(cmds[6].text, "37/50");
    expectRect(cmds[6], {152, 71, 160, 19});
}

TEST_F(HealthBar, BarsFollowTheStatusAndAreNotClamped) {
    StatusC& s = player();
    panel();
    // Health above its limit gives 150 % x 1.6 = 240, wider than the 160 of a full bar. Mana and
    // experience stand exactly at their limits and show the full widths of 145 and 160.
    s.health = 150;
    s.mana = 50.0f;
    s.exp = 100;
    auto cmds = drawn();
    EXPECT_NEAR(cmds[1].rect.width, 240.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cmds[2].rect.width, 145.0f);
    EXPECT_NEAR(cmds[3].rect.width, 160.0f, 1e-3f);
    EXPECT_EQ(cmds[5].text, "150/100");

    // A third of the limit gives about 53.33 pixels, a width that would come out as 53 if it were
    // cut to whole pixels as the mana bar is.
    s.health = 1;
    s.maxHealth = 3;
    cmds = drawn();
    EXPECT_NEAR(cmds[1].rect.width, 1.6f * 100.0f / 3.0f, 1e-3f)
        << "the health bar keeps fractions of a pixel";
}

TEST_F(HealthBar, ZeroLimitsDrawEmptyBarsInsteadOfInfiniteOnes) {
    StatusC& s = player();
    panel();
    // With limits of zero the share would be a division by zero, so the bars must come out with
    // width 0 while the frame and all texts are still drawn.
    s.maxHealth = 0;
    s.maxMana = 0;
    s.maxExp = 0;
    const auto& cmds = drawn();
    ASSERT_EQ(cmds.size(), 7u);
    // Commands 1 to 3 are the health, mana and experience bars; 0 is the frame.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(cmds[i].rect.isFinite());
        EXPECT_FLOAT_EQ(cmds[i].rect.width, 0.0f);
    }
    EXPECT_EQ(cmds[6].text, "37/0");
}

TEST_F(HealthBar, NothingIsDrawnWithoutAPlayer) {
    panel();
    EXPECT_TRUE(drawn().empty());
    // An object with the right tag but no status has no values to show, so the panel stays empty
    // as before.
    rt.createObject("no status").setTag("Player");
    EXPECT_TRUE(drawn().empty());
}

TEST_F(HealthBar, FindsAPlayerThatArrivesLater) {
    HealthBarC& bar = panel();
    // Frames pass before the player exists, so a panel that searched only once at its start would
    // never find it.
    frames(2);
    player();
    EXPECT_EQ(drawn().size(), 7u);
    EXPECT_TRUE(bar.player);
}

TEST_F(HealthBar, DrawsTheAssignedCharacterAndNothingWhileDisabled) {
    player();
    StatusC& other = character("friend", "Ally", 0);
    other.health = 40;
    HealthBarC& bar = panel();
    // The tagged whale has 85 health, so "40/100" proves that the assigned character is used
    // instead of the search.
    bar.player = &other.object();
    EXPECT_EQ(drawn()[5].text, "40/100");
    bar.setEnabled(false);
    // A disabled panel records nothing, and the pass does not keep the commands of the frame
    // before.
    EXPECT_TRUE(drawn().empty());
    bar.setEnabled(true);
    EXPECT_EQ(drawn().size(), 7u);
}

}  // namespace
