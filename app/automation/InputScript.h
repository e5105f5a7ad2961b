#pragma once
// InputScript: scripted input for automation and whole-game tests.
//   {"events": [{"frame": 10, "key_down": 32}, {"frame": 30, "click": "PlayButton"}, ...]}
// Each event is applied at the start of its frame, before the frame's input is settled.
//
// Fingers touch the screen as a player's would: {"finger_down": {"id": 0, "x": 160, "y": 560}},
// {"finger_move": {...}}, {"finger_up": {"id": 0}}, in pixels of the 1280 x 720 reference
// screen, ten of them (ids 0 to 9) at once at most. A script is refused when a finger goes down
// twice, or moves or comes up while it is not down.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PhaseHandle.h"

namespace dw {

class Runtime;

struct ScriptEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        Axis,
        Click,
        PointerDown,
        PointerUp,
        FingerDown,
        FingerMove,
        FingerUp,
        Teleport
    };
    /// Fingers of a script are numbered 0 to kMaxFingers - 1.
    static constexpr int kMaxFingers = 10;
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    std::int64_t frame = 0;
    Kind kind = Kind::KeyDown;
    int key = 0;
    std::string name;    // button, axis, or the UI object of a pointer action, or teleported object
    float value = 0.0f;  // axis value
    std::string to;      // teleport target
    int finger = 0;      // a finger's id
    Vec2 position{0.0f};  // a finger's place in pixels of the reference screen (up: its last)
};

/// What a click, pointer or finger action does; the app routes it to the UI event system.
using PointerAction = std::function<void(Runtime&, const ScriptEvent&)>;

class InputScript {
public:
    /// Far more than hours of recorded play.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    /// Parses a whole script; on any fault returns nothing and names the event in `error`.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);

    /// Applies each event at the start of its frame (input phase, before input settles) for
    /// as long as the returned handle lives. The handler plays its own copy of the events, so
    /// the script itself may go away.
    [[nodiscard]] PhaseHandle install(Runtime& runtime, PointerAction pointer) const;

    [[nodiscard]] const std::vector<ScriptEvent>& events() const noexcept { return events_; }

private:
    static void apply(Runtime& runtime, const ScriptEvent& e, const PointerAction& pointer);
    std::vector<ScriptEvent> events_;  // sorted by frame, stable
};

}  // namespace dw
