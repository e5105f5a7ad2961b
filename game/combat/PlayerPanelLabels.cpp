/*
 * Draws four captions around the status panel, placed from the panel's own positions and heights
 * as they stand on each GUI pass, so they follow when those change. awake binds the panel on the
 * same object unless one is already set, and onGui works through that reference.
 */
#include "game/combat/PlayerPanelLabels.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/gui/Gui.h"
#include "game/combat/HealthBarC.h"

DW_COMPONENT(PlayerPanelLabels) {
    c.field("panel", &PlayerPanelLabels::panel)
        .field("style", &PlayerPanelLabels::style)
        .field("health", &PlayerPanelLabels::health)
        .field("mana", &PlayerPanelLabels::mana)
        .field("experience", &PlayerPanelLabels::experience)
        .field("level", &PlayerPanelLabels::level)
        .field("width", &PlayerPanelLabels::width);
}

void PlayerPanelLabels::awake() {
    if (!panel) {
        if (auto* own = getComponent<HealthBarC>()) panel = *own;
    }
}

void PlayerPanelLabels::onGui(dw::Gui& gui) {
    // The panel is switched off while the game is paused, and draws nothing without a player.
    HealthBarC* p = panel.get();
    if (!p || !p->enabled() || !p->player) return;
    const float gap = 6.0f;
    // The box ends 6 pixels left of the bar: for a bar at x 152 and a width of 74 it starts at 72.
    auto before = [&](dw::Vec2 at, float height, const std::string& text) {
        // A copy is aligned, so the style field keeps its own alignment.
        dw::GuiStyle s = style;
        s.alignment = dw::TextAlignment::MiddleRight;
        gui.label({at.x - width - gap, at.y, width, height}, text, s);
    };
    const auto bar = static_cast<float>(p->barHeight);
    before(p->hpBarPosition, bar, health);
    before(p->mpBarPosition, bar, mana);
    before(p->expBarPosition, static_cast<float>(p->expBarHeight), experience);
    dw::GuiStyle s = style;
    s.alignment = dw::TextAlignment::MiddleCenter;
    gui.label({p->levelPosition.x, p->levelPosition.y - 16.0f, 50.0f, 16.0f}, level, s);
}
