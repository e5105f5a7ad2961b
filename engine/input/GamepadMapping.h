#pragma once
// GamepadMapping: a game controller's sticks and buttons as the game's virtual input. The
// platform feeds it the controller's state (axes -1..1 with y down, as controllers report
// them) and applies it to Input once per frame; it knows nothing of any controller library.
//   left stick -> "Horizontal", "Vertical" (and the d-pad, at full deflection)
//   right stick -> "Mouse X", "Mouse Y" (times lookSpeed)
//   face buttons south, east, west, north -> "Jump", "Fire1", "Fire2", "Fire3"
// Stick axes have a dead zone, as the touch stick's: below it an axis reads exactly 0. The
// "Horizontal" and "Vertical" buttons are held while their axis is off 0, as the keyboard's are.

#include <array>
#include <cstdint>

namespace dw {

class Input;

enum class GamepadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};
enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

class GamepadMapping {
public:
    float deadZone = 0.15f;
    /// "Mouse X"/"Mouse Y" per unit of right-stick deflection, each frame.
    float lookSpeed = 1.0f;

    /// A controller axis reading (-32768..32767) as -1..1.
    [[nodiscard]] static float normaliseAxis(std::int16_t raw) noexcept;

    /// -1..1 (triggers 0..1); out-of-range values are clamped, NaN counts as 0.
    void setAxis(GamepadAxis axis, float value) noexcept;
    void setButton(GamepadButton button, bool down) noexcept;
    /// The controller is gone: everything at rest (apply once more to release the input).
    void reset() noexcept;

    [[nodiscard]] float axis(GamepadAxis axis) const noexcept;
    [[nodiscard]] bool button(GamepadButton button) const noexcept;

    /// Writes the controller's share of the virtual input (the gamepad source of Input).
    void apply(Input& input) const;

private:
    [[nodiscard]] float stick(GamepadAxis axis) const noexcept;

    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttons_{};
};

}  // namespace dw
