#pragma once
// PlayerPanelLabels: names the parts of the player's status panel (HealthBarC) in the GUI pass,
// so a player reads which bar is health and which mana, and what the number is: "HEALTH" and
// "MANA" before their bars, "XP" before the experience bar and "LEVEL" over the level. It sits
// after the panel on the same object and draws only while the panel does.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiStyle.h"

class HealthBarC;

class PlayerPanelLabels : public dw::Component {
public:
    /// The panel named; the one on this object while unset.
    dw::Ref<HealthBarC> panel;
    dw::GuiStyle style;
    std::string health = "HEALTH";
    std::string mana = "MANA";
    std::string experience = "XP";
    std::string level = "LEVEL";
    /// Width of the labels before the bars, pixels.
    float width = 74.0f;

    void awake() override;
    void onGui(dw::Gui& gui) override;
};
