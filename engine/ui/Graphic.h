#pragma once
// Graphic: the base of UI elements that draw (Image, Text). Only graphics catch fingers, and
// only when `raycastTarget` is set; the event then goes to the nearest object from there up
// that takes pointer events (a button, a touch control, a component with pointer hooks).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dw {

struct UiDrawList;
struct UiElement;

class Graphic : public Component {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    /// The colour drawn: `color` times the tint its button (or touch control) gives it now.
    [[nodiscard]] Vec4 drawColor() const noexcept { return color * stateTint_; }
    [[nodiscard]] Vec4 stateTint() const noexcept { return stateTint_; }
    /// Set by the element's button for its pressed and disabled looks; `color` stays the
    /// owner's.
    void setStateTint(Vec4 tint) noexcept { stateTint_ = tint; }

    /// Appends this frame's draw records for the element as laid out.
    virtual void addDrawCommands(UiDrawList& list, const UiElement& element) const = 0;

private:
    Vec4 stateTint_{1.0f};
};

}  // namespace dw
