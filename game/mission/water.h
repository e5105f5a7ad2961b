#pragma once
// water: the hold-to-drink button. Each press and each release flips the one `drinkWater`
// flag; while it is set the creature drinks (the eating driver raises its mana) and the gauge
// fills by a fixed amount per frame. A gauge filled past 0.9 (the 18th frame from empty) ends
// the drink: the flag flips back and the button hides itself until the water shows it again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Image;
}

class water : public dw::Component {
public:
    /// Fill added per frame (not per second) while held.
    static constexpr float kFillPerFrame = 0.05f;
    /// A fill above this ends the drink.
    static constexpr float kFull = 0.9f;

    /// The drink button counts as held (one flag for the whole game).
    static bool drinkWater;
    /// The button's gauge, a radially filled image.
    dw::Ref<dw::Image> im;

    void update() override;
    void onPointerDown(const dw::PointerEvent& event) override;
    void onPointerUp(const dw::PointerEvent& event) override;
};
