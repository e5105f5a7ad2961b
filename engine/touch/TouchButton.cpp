/*
 * Turns the fingers on one control into a single hold of a virtual button and, if the key code is
 * valid, of a key. The list of pointer ids drives it: the first finger in presses, the last one
 * out releases, and those in between change only the list. The last finger up goes through the
 * same path as a cancel, so both undo the press alike.
 */
#include "engine/touch/TouchButton.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/touch/TouchFeed.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

namespace dw {

DW_COMPONENT(TouchButton) {
    c.field("buttonName", &TouchButton::buttonName)
        .field("key", &TouchButton::key)
        .field("pressedColor", &TouchButton::pressedColor);
}

void TouchButton::controlDown(const PointerEvent& event) {
    if (std::find(fingers_.begin(), fingers_.end(), event.pointerId) != fingers_.end()) return;
    fingers_.push_back(event.pointerId);
    if (fingers_.size() == 1) {
        held_ = buttonName;
        runtime().service<TouchFeed>().press(held_);
        if (isValidKeyCode(key)) {
            heldKey_ = key;
            runtime().service<Input>().setKey(heldKey_, true);
        }
        showHeld(true);
    }
}

void TouchButton::controlUp(const PointerEvent& event) {
    auto it = std::find(fingers_.begin(), fingers_.end(), event.pointerId);
    if (it == fingers_.end()) return;
    if (fingers_.size() == 1) return controlCancel();  // the last finger lets go
    fingers_.erase(it);
}

void TouchButton::controlCancel() {
    // Read before the list is cleared, so a cancel with no finger down stops here. Releasing
    // anyway could take away another control's hold.
    bool wasHeld = !fingers_.empty();
    fingers_.clear();
    if (!wasHeld) return;
    runtime().service<TouchFeed>().release(held_);
    held_.clear();
    if (heldKey_ != 0) {
        runtime().service<Input>().setKey(heldKey_, false);
        heldKey_ = 0;
    }
    showHeld(false);
}

void TouchButton::showHeld(bool held) {
    if (Graphic* g = getComponent<Graphic>()) g->setStateTint(held ? pressedColor : Vec4{1.0f});
}

}  // namespace dw
