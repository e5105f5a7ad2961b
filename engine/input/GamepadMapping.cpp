/*
 * Keeps the latest controller state from setAxis and setButton, and apply turns it into named axes
 * and buttons under the gamepad source of Input. Stored axes stay as fed; the dead zone, the d-pad
 * and the look speed come in only at apply. Nothing reaches Input between two calls of apply, so a
 * reset shows there only after the next one.
 */
#include "engine/input/GamepadMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace dw {
namespace {

constexpr std::size_t at(GamepadAxis a) {
    return static_cast<std::size_t>(a);
}
constexpr std::size_t at(GamepadButton b) {
    return static_cast<std::size_t>(b);
}

}  // namespace

float GamepadMapping::normaliseAxis(std::int16_t raw) noexcept {
    // -32768 reaches one step further than 32767: both ends read full deflection.
    return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

void GamepadMapping::setAxis(GamepadAxis axis, float value) noexcept {
    if (axis == GamepadAxis::Count) return;
    // Must come before the clamp, which would let NaN through. Infinity also becomes 0 here, not
    // full deflection.
    if (!std::isfinite(value)) value = 0.0f;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    axes_[at(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void GamepadMapping::setButton(GamepadButton button, bool down) noexcept {
    if (button != GamepadButton::Count) buttons_[at(button)] = down;
}

void GamepadMapping::reset() noexcept {
    axes_.fill(0.0f);
    buttons_.fill(false);
}

float GamepadMapping::axis(GamepadAxis axis) const noexcept {
    return axis == GamepadAxis::Count ? 0.0f : axes_[at(axis)];
}

bool GamepadMapping::button(GamepadButton button) const noexcept {
    return button != GamepadButton::Count && buttons_[at(button)];
}

// Indexes without the Count check that axis() makes, so callers must pass a real axis.
float GamepadMapping::stick(GamepadAxis axis) const noexcept {
    // The cap of 0.99 keeps the divisor below from reaching 0.
    float zone = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.99f) : 0.0f;
    float a = axes_[at(axis)];
    float m = std::abs(a);
    if (m <= zone) return 0.0f;
    // Rescales what lies past the zone so the output starts from 0 at its edge instead of jumping:
    // with a zone of 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5.
    return std::copysign(std::min((m - zone) / (1.0f - zone), 1.0f), a);
}

void GamepadMapping::apply(Input& input) const {
    // Controllers report y down; the game's "Vertical" and "Mouse Y" are up-positive.
    float horizontal = stick(GamepadAxis::LeftX);
    float vertical = -stick(GamepadAxis::LeftY);
    // Opposite directions pressed together cancel out and leave the stick's value in place.
    if (button(GamepadButton::DpadLeft) != button(GamepadButton::DpadRight)) {
        horizontal = button(GamepadButton::DpadRight) ? 1.0f : -1.0f;
    }
    if (button(GamepadButton::DpadUp) != button(GamepadButton::DpadDown)) {
        vertical = button(GamepadButton::DpadUp) ? 1.0f : -1.0f;
    }
    float look = std::isfinite(lookSpeed) ? lookSpeed : 0.0f;
    input.setAxis("Horizontal", InputSource::Gamepad, horizontal);
    input.setAxis("Vertical", InputSource::Gamepad, vertical);
    input.setAxis("Mouse X", InputSource::Gamepad, stick(GamepadAxis::RightX) * look);
    input.setAxis("Mouse Y", InputSource::Gamepad, -stick(GamepadAxis::RightY) * look);
    input.setButton("Horizontal", InputSource::Gamepad, horizontal != 0.0f);
    input.setButton("Vertical", InputSource::Gamepad, vertical != 0.0f);
    input.setButton("Jump", InputSource::Gamepad, button(GamepadButton::South));
    input.setButton("Fire1", InputSource::Gamepad, button(GamepadButton::East));
    input.setButton("Fire2", InputSource::Gamepad, button(GamepadButton::West));
    input.setButton("Fire3", InputSource::Gamepad, button(GamepadButton::North));
}

}  // namespace dw
