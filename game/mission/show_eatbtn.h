#pragma once
// show_eatbtn: the eating volume of an edible prey (a seal, a turtle). While the creature stays
// in the volume it asks for the eat button; when a meal ends there it shows the pop-up "Exp 10"
// once and removes the prey half a second later. No experience is granted: the pop-up is a text.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

class show_eatbtn : public dw::Component {
public:
    /// Seconds from the end of a meal to the prey's removal.
    static constexpr float kRemoveDelay = 0.5f;
    /// The number the pop-up shows after "Exp ".
    static constexpr int kPopupExp = 10;

    /// The eat button is wanted for a prey (one flag for the whole game).
    static bool showeatbtn;
    /// Floating-text template shown when the meal ends (optional).
    dw::TemplateRef popup;
    /// 1 once this prey's pop-up has been shown.
    int j = 0;

    void onTriggerStay(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;

    /// Removes the prey after the delay and ends the meal.
    dw::Routine destroy();

private:
    void showPopup();
};
