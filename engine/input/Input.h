#pragma once
// Input: the named axes, buttons and keys of one frame, as every source (keyboard, mouse, touch
// controls, gamepad, scripted input) feeds them. A service of the runtime: the state of a frame
// is settled in the input phase, after the platform events and the script of that frame.
//
// Buttons are held while any source holds them; an axis reads the value of largest magnitude
// among its sources. Keyboard keys also feed the standard axes and buttons through bindings:
// A/D and left/right arrows -> "Horizontal"; W/S and up/down -> "Vertical"; Space -> "Jump";
// Left Ctrl, J, left mouse -> "Fire1"; Left Alt, K, right mouse -> "Fire2"; L, middle mouse ->
// "Fire3".
//
// Something that covers the whole game (a full-screen ad) holds the input: while held the game
// reads nothing pressed and every axis at 0, though the sources go on feeding it.

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PhaseHandle.h"
#include "engine/core/Service.h"
#include "engine/input/KeyCode.h"

namespace dw {

class Runtime;

/// Who feeds an input: each source holds its own buttons and axis values.
enum class InputSource : std::uint8_t { Keyboard, Mouse, Touch, Gamepad, Script, Count };

class Input final : public Service {
public:
    explicit Input(Runtime& runtime);
    Input();  // standalone, for tests without a runtime: call update() by hand

    // --- Reading (game code) ---------------------------------------------------------------
    [[nodiscard]] float getAxis(std::string_view name) const;
    [[nodiscard]] float getAxisRaw(std::string_view name) const { return getAxis(name); }
    [[nodiscard]] bool getButton(std::string_view name) const;
    [[nodiscard]] bool getButtonDown(std::string_view name) const;
    [[nodiscard]] bool getButtonUp(std::string_view name) const;
    [[nodiscard]] bool getKey(KeyCode key) const;
    [[nodiscard]] bool getKeyDown(KeyCode key) const;
    [[nodiscard]] bool getKeyUp(KeyCode key) const;
    [[nodiscard]] bool getKey(int code) const { return getKey(static_cast<KeyCode>(code)); }
    [[nodiscard]] bool getKeyDown(int code) const { return getKeyDown(static_cast<KeyCode>(code)); }
    [[nodiscard]] bool getKeyUp(int code) const { return getKeyUp(static_cast<KeyCode>(code)); }
    /// 0 left, 1 right, 2 middle.
    [[nodiscard]] bool getMouseButton(int button) const;
    [[nodiscard]] bool getMouseButtonDown(int button) const;
    [[nodiscard]] bool getMouseButtonUp(int button) const;
    /// Pixels from the top-left of the window.
    [[nodiscard]] Vec2 mousePosition() const noexcept { return mousePosition_; }
    [[nodiscard]] bool anyKey() const;

    [[nodiscard]] bool cursorLocked() const noexcept { return cursorLocked_; }
    void setCursorLocked(bool locked) noexcept { cursorLocked_ = locked; }

    // --- Names ------------------------------------------------------------------------------
    /// The axes the engine's own sources feed (keyboard, mouse, gamepad, touch controls), which
    /// scripted input may set too.
    [[nodiscard]] static std::span<const std::string_view> standardAxes() noexcept;
    /// The same for buttons; "Horizontal" and "Vertical" are also buttons (held while moved),
    /// and "Mouse X" is the drag pad's button while it is dragged.
    [[nodiscard]] static std::span<const std::string_view> standardButtons() noexcept;

    // --- Feeding (sources) -----------------------------------------------------------------
    /// A key went down or up; invalid codes are refused with a log line.
    void setKey(KeyCode key, bool down);
    void setKey(int code, bool down);
    void setButton(std::string_view name, InputSource source, bool held);
    /// Axis values are clamped to [-1, 1] for every source but the mouse (its deltas pass as
    /// they are); NaN counts as 0.
    void setAxis(std::string_view name, InputSource source, float value);
    void setMousePosition(Vec2 pixels) noexcept { mousePosition_ = pixels; }
    /// Mouse motion and wheel of this frame (summed until the frame's update).
    void addMouseDelta(Vec2 delta) noexcept { mouseDelta_ += delta; }
    void addScroll(float wheel) noexcept { scroll_ += wheel; }
    /// Drops everything every source holds (focus lost: no key stays stuck).
    void releaseAll();

    /// Settles the frame: pressed / released this frame, keyboard bindings, mouse axes.
    void update();

    /// The game reads no input until every hold is released (a release without a hold is
    /// ignored).
    void hold() noexcept { ++holds_; }
    void release() noexcept {
        if (holds_ > 0) --holds_;
    }
    [[nodiscard]] bool held() const noexcept { return holds_ > 0; }

private:
    struct Named {
        std::string name;
        std::array<float, static_cast<std::size_t>(InputSource::Count)> axis{};
        std::uint32_t heldBy = 0;  // bit per source
        bool held = false, down = false, up = false;
        bool tapped = false;  // went down and up again before the frame settled
        float value = 0.0f;
    };
    Named& named(std::string_view name);
    [[nodiscard]] const Named* findNamed(std::string_view name) const;
    void applyKeyboardBindings();

    std::vector<Named> named_;
    std::bitset<kMaxKeyCode> keys_, keysNow_, keysBefore_;
    std::bitset<kMaxKeyCode> tapped_, lifted_;  // went down / up since the last update
    std::bitset<kMaxKeyCode> downFrame_, upFrame_;
    Vec2 mousePosition_{0.0f};
    Vec2 mouseDelta_{0.0f};
    float scroll_ = 0.0f;
    bool cursorLocked_ = false;
    int holds_ = 0;
    PhaseHandle settleHandler_;
};

}  // namespace dw
