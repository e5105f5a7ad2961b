#pragma once
// InputScript: scripted input for automation and whole-game tests.
//   {"events": [{"frame": 10, "key_down": 32}, {"frame": 30, "click": "PlayButton"}, ...]}
// Each event is applied at the start of its frame, before the frame's input is settled.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
        Teleport
    };
    std::int64_t frame = 0;
    Kind kind = Kind::KeyDown;
    int key = 0;
    std::string name;    // button, axis, or the UI object of a pointer action, or teleported object
    float value = 0.0f;  // axis value
    std::string to;      // teleport target
};

/// What a click or pointer action does; the app routes it to the UI event system.
using PointerAction = std::function<void(Runtime&, ScriptEvent::Kind, const std::string& object)>;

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
