#pragma once
// PointerControl: a UI element that feeds the virtual input (the on-screen stick, the drag pad,
// the touch buttons). Fingers reach it while the frame's input is being settled, before the
// input state of the frame is fixed, so what a finger does shows in the same frame's input;
// ordinary UI hooks and clicks come later, in the pointer phase. It also hears of every move
// of the fingers it holds, which ordinary elements do not.

#include "engine/core/Component.h"

namespace dw {

struct PointerEvent;
struct UiElement;

class PointerControl : public Component {
public:
    /// A finger went down on the control.
    virtual void controlDown(const PointerEvent& /*event*/) {}
    /// A finger the control took moved (anywhere on the screen).
    virtual void controlMove(const PointerEvent& /*event*/) {}
    /// A finger the control took came up (anywhere).
    virtual void controlUp(const PointerEvent& /*event*/) {}
    /// Once per frame after the fingers of the frame, while the control is enabled.
    virtual void controlFrame() {}
    /// The control was switched off or hidden: it lets go of every finger and input it holds.
    virtual void controlCancel() {}

    /// The control's element as last laid out, or null when it is not on a visible canvas.
    [[nodiscard]] const UiElement* element() const;

    void onEnable() final;
    void onDisable() final;
};

}  // namespace dw
