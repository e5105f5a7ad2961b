/*
 * Turns one finger's position into two axis values, two button holds and an optional held key.
 * controlDown() takes the finger and stores the element's centre and scale, against which later
 * positions are measured. steer() clamps the offset and setValue() passes the result to TouchFeed
 * and Input. A normal lift goes through controlCancel() too, which puts the knob back and sets
 * zero, so everything held is let go.
 */
#include "engine/touch/TouchStick.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/touch/TouchFeed.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace dw {
namespace {

// With a dead zone of 0.15, an input of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and -0.575 gives
// -0.5. deadZone must stay below 1, which steer() sees to.
float applyDeadZone(float a, float deadZone) {
    float m = std::abs(a);
    if (m <= deadZone) return 0.0f;
    return std::copysign(std::min((m - deadZone) / (1.0f - deadZone), 1.0f), a);
}

}  // namespace

DW_COMPONENT(TouchStick) {
    c.field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis)
        .field("radius", &TouchStick::radius)
        .field("deadZone", &TouchStick::deadZone)
        .field("leftKey", &TouchStick::leftKey)
        .field("rightKey", &TouchStick::rightKey)
        .field("knob", &TouchStick::knob);
}

void TouchStick::controlDown(const PointerEvent& event) {
    if (held_) return;  // one finger steers; others on the stick are ignored
    const UiElement* e = element();
    if (!e) return;
    held_ = true;
    finger_ = event.pointerId;
    centre_ = e->rect.center();
    pixelsPerUnit_ = e->scale > 0.0f ? e->scale : 1.0f;
    // Read before steer() moves the knob, as every later knob position is this one plus the
    // offset.
    if (RectTransform* k = knob.get()) knobRest_ = k->anchoredPosition;
    steer(event.position);
}

void TouchStick::controlMove(const PointerEvent& event) {
    if (held_ && event.pointerId == finger_) steer(event.position);
}

void TouchStick::controlUp(const PointerEvent& event) {
    if (held_ && event.pointerId == finger_) controlCancel();
}

void TouchStick::controlCancel() {
    if (held_) {
        if (RectTransform* k = knob.get()) k->anchoredPosition = knobRest_;
    }
    held_ = false;
    setValue(Vec2{0.0f});
}

void TouchStick::steer(Vec2 position) {
    // At least 1, so the divisions below hold for a zero, negative or non-finite radius.
    float reach = std::max(std::isfinite(radius) ? radius : 0.0f, 1.0f);
    // Canvas units from the centre, y down as on screen.
    Vec2 offset = (position - centre_) / pixelsPerUnit_;
    float length = glm::length(offset);
    if (length > reach) offset *= reach / length;
    if (RectTransform* k = knob.get()) k->anchoredPosition = knobRest_ + offset;

    Vec2 deflection{offset.x / reach, -offset.y / reach};
    float zone = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.99f) : 0.0f;
    setValue({applyDeadZone(deflection.x, zone), applyDeadZone(deflection.y, zone)});
}

void TouchStick::setValue(Vec2 value) {
    bool holdsSomething = holdingHorizontal_ || holdingVertical_ || heldKey_ != 0;
    // A steady push is fed again on each call; only a stick at rest with nothing held is skipped.
    if (value == value_ && !holdsSomething && value == Vec2{0.0f}) return;  // at rest already
    value_ = value;
    TouchFeed& feed = runtime().service<TouchFeed>();
    feed.setAxis(horizontalAxis, value.x);
    feed.setAxis(verticalAxis, value.y);
    // Presses or releases on a change only, so repeated moves do not press the button again.
    auto hold = [&](bool& holding, bool want, const std::string& button) {
        if (holding == want) return;
        holding = want;
        if (want)
            feed.press(button);
        else
            feed.release(button);
    };
    hold(holdingHorizontal_, value.x != 0.0f, horizontalAxis);
    hold(holdingVertical_, value.y != 0.0f, verticalAxis);
    holdKey(value.x < 0.0f ? leftKey : value.x > 0.0f ? rightKey : 0);
}

void TouchStick::holdKey(int wanted) {
    // An invalid code counts as no key, so the key held before is still released.
    if (!isValidKeyCode(wanted)) wanted = 0;
    if (heldKey_ == wanted) return;
    Input& input = runtime().service<Input>();
    if (heldKey_ != 0) input.setKey(heldKey_, false);
    heldKey_ = wanted;
    if (heldKey_ != 0) input.setKey(heldKey_, true);
}

}  // namespace dw
