#pragma once
// HealthBarC: the player's status panel, drawn in the GUI pass — a frame picture, bars for
// health, mana and experience, the level, and the health and mana values as text. It reads the
// player's status every time it draws and keeps no game state of its own. Positions and sizes
// are screen pixels from the top-left and do not scale with the screen.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiStyle.h"

namespace dw {
class SceneObject;
class Texture2D;
}  // namespace dw

class HealthBarC : public dw::Component {
public:
    std::shared_ptr<dw::Texture2D> maxHpBar;  // frame picture of the panel
    std::shared_ptr<dw::Texture2D> hpBar;
    std::shared_ptr<dw::Texture2D> mpBar;
    std::shared_ptr<dw::Texture2D> expBar;
    dw::Vec2 maxHpBarPosition{20.0f, 20.0f};
    dw::Vec2 hpBarPosition{152.0f, 48.0f};  // also the health text
    dw::Vec2 mpBarPosition{152.0f, 71.0f};  // also the mana text
    dw::Vec2 expBarPosition{152.0f, 94.0f};
    dw::Vec2 levelPosition{24.0f, 86.0f};
    int maxHpBarWidth = 310;
    int maxHpBarHeigh = 115;
    int barHeight = 19;
    int expBarHeight = 8;
    dw::GuiStyle textStyle;    // the level
    dw::GuiStyle hpTextStyle;  // the health and mana values
    /// Pixels per percent of the health and experience bars.
    float barMultiply = 1.6f;
    /// Pixels per percent of the mana bar.
    float manaMultiply = 1.45f;
    /// The player; found by the tag "Player" while unset.
    dw::Ref<dw::SceneObject> player;
    /// Width of the health and mana texts; barMultiply x 100 once the component is created.
    float hptext = 100.0f;

    void awake() override;
    void onGui(dw::Gui& gui) override;

private:
    void findPlayer();
};
