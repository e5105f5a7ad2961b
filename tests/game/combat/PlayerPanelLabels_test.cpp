// The names on the player's status panel, drawn after it and only while it draws.

#include "game/combat/PlayerPanelLabels.h"

#include <string>
#include <vector>

#include "CombatScene.h"
#include "engine/gui/GuiPass.h"
#include "game/combat/HealthBarC.h"

namespace {

class PanelLabels : public CombatScene {
protected:
    PanelLabels() {
        rt.service<dw::GuiPass>();
        character("whale", "Player", 0);
        dw::SceneObject& hud = rt.createObject("HUD");
        bar = &hud.addComponent<HealthBarC>();
        hud.addComponent<PlayerPanelLabels>();
    }
    /// The texts drawn in the next frame, in order.
    std::vector<std::string> texts() {
        frames(1);
        std::vector<std::string> out;
        for (const dw::GuiCommand& c : rt.service<dw::GuiPass>().lastFrame()) {
            if (!c.text.empty()) out.push_back(c.text);
        }
        return out;
    }
    HealthBarC* bar = nullptr;
};

TEST_F(PanelLabels, NameTheBarsAndTheLevelAfterThePanelDrawsThem) {
    const std::vector<std::string> t = texts();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ((std::vector<std::string>(t.end() - 4, t.end())),
              (std::vector<std::string>{"HEALTH", "MANA", "XP", "LEVEL"}));
    // Before the health bar, ending short of it.
    const auto& cmds = rt.service<dw::GuiPass>().lastFrame();
    const dw::GuiCommand& health = cmds[cmds.size() - 4];
    EXPECT_LT(health.rect.x + health.rect.width, bar->hpBarPosition.x);
    EXPECT_FLOAT_EQ(health.rect.y, bar->hpBarPosition.y);
}

TEST_F(PanelLabels, DrawNothingWhileThePanelIsOffAsInThePauseWindow) {
    bar->setEnabled(false);
    EXPECT_TRUE(texts().empty());
    bar->setEnabled(true);
    EXPECT_EQ(texts().size(), 7u);
}

}  // namespace
