#pragma once
// DamagePopupC: a floating text over the spot where it was made (the damage a hit dealt,
// "Evaded", or any short note such as "Exp 10"). It pops in large, rises for a moment, fades and
// removes itself. The text is drawn in the GUI pass at the point's place in the picture the player
// sees (the main camera's, the finisher's while it shows), rimmed so it reads over sand and sea,
// and floated off the HUD's texts and panels (and off other pop-ups) when it would run into them.

#include <string>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"

class DamagePopupC : public dw::Component {
public:
    /// The text shown.
    std::string damage;
    /// Seconds of game time before the pop-up removes itself.
    float duration = 1.0f;
    /// Units per second the text rises.
    float riseSpeed = 1.5f;
    /// Height above the spot where the text starts.
    float startHeight = 1.5f;
    /// Size of the text's box in pixels, centred on the point.
    float width = 120.0f;
    float height = 32.0f;
    dw::GuiStyle textStyle = defaultStyle();
    /// The text starts this many times its size and settles to it in `popSeconds`.
    float popScale = 1.4f;
    float popSeconds = 0.12f;
    /// The last part of its time (0..1) in which it fades out.
    float fadeFraction = 0.3f;

    void start() override;
    void update() override;
    void onGui(dw::Gui& gui) override;

    [[nodiscard]] static dw::GuiStyle defaultStyle();

private:
    float age_ = 0.0f;  // game seconds since it started
};
