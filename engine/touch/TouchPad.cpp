/*
 * Turns one finger's drag into two axis values per frame. Move and up events add to a running sum,
 * which controlFrame scales, writes to the feed and empties, so an axis carries one frame's
 * movement and not the whole drag.
 */
#include "engine/touch/TouchPad.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/touch/TouchFeed.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiLayout.h"

namespace dw {

DW_COMPONENT(TouchPad) {
    c.field("horizontalAxis", &TouchPad::horizontalAxis)
        .field("verticalAxis", &TouchPad::verticalAxis)
        .field("holdButton", &TouchPad::holdButton)
        .field("sensitivity", &TouchPad::sensitivity);
}

void TouchPad::controlDown(const PointerEvent& event) {
    if (held_) return;  // the first finger drags; others are ignored
    const UiElement* e = element();
    held_ = true;
    finger_ = event.pointerId;
    // Fixed for the whole drag; the fallback to 1 avoids dividing by zero. At scale 2, a 30-pixel
    // move counts as 15 units.
    pixelsPerUnit_ = e && e->scale > 0.0f ? e->scale : 1.0f;
    motion_ = Vec2{0.0f};
    runtime().service<TouchFeed>().press(holdButton);
}

void TouchPad::controlMove(const PointerEvent& event) {
    if (held_ && event.pointerId == finger_) motion_ += event.delta / pixelsPerUnit_;
}

void TouchPad::controlUp(const PointerEvent& event) {
    if (!held_ || event.pointerId != finger_) return;
    motion_ += event.delta / pixelsPerUnit_;  // the last stretch of the drag still counts
    held_ = false;
    runtime().service<TouchFeed>().release(holdButton);
}

void TouchPad::controlFrame() {
    float s = std::isfinite(sensitivity) ? sensitivity : 0.0f;
    // The vertical sign is flipped: a y movement of -10 gives +10 times the sensitivity.
    feed({motion_.x * s, -motion_.y * s});
    motion_ = Vec2{0.0f};
}

void TouchPad::controlCancel() {
    if (held_) runtime().service<TouchFeed>().release(holdButton);
    held_ = false;
    motion_ = Vec2{0.0f};
    feed(Vec2{0.0f});
}

void TouchPad::feed(Vec2 value) {
    // The first zero after a movement must still be written, or the axis would keep its last
    // value.
    if (value == value_ && value == Vec2{0.0f}) return;  // still at rest
    value_ = value;
    TouchFeed& touch = runtime().service<TouchFeed>();
    touch.setAxis(horizontalAxis, value.x);
    touch.setAxis(verticalAxis, value.y);
}

}  // namespace dw
