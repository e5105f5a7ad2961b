/*
 * Parses a JSON input script into events sorted by frame and plays them into the runtime. Parsing
 * goes in stages, from syntax and repeated keys through the top-level shape and each single event
 * to the order of finger events, and stops at the first fault with one message. Event numbers in
 * messages are positions in the script's text, so sorting works on indices and the events
 * themselves move only after the last check. Playback runs in a phase handler that keeps its own
 * copy of the events and hands those that are due to the input service, the pointer action or an
 * object's transform.
 */
#include "app/automation/InputScript.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>

#include "engine/content/NameSuggestion.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace dw {
namespace {

using Json = nlohmann::json;

// nlohmann keeps the last of repeated keys without a word, so repeats are looked for while the
// text is parsed: the first one found, with the JSON pointer of the object that repeats it.
class RepeatedKeyWatch {
public:
    struct Found {
        std::string key;
        std::string object;  // "/events/3", "" for the top level
    };

    // Follows the parser with a stack of open containers: a start pushes a level, an end pops it,
    // and a key is noted on the top level. In {"events": [{"frame": 1, "frame": 2}]} the second
    // "frame" is already in its level's set, so it is found with the pointer "/events/0".
    bool onEvent(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start: {
                // Taken before the push, while the parent is still on top of the stack. The call
                // also counts this container among its parent's elements.
                std::string pointer = childPointer();
                levels_.push_back({event == Event::object_start, std::move(pointer), {}, {}, 0});
                break;
            }
            case Event::object_end:
            case Event::array_end:
                if (!levels_.empty()) levels_.pop_back();
                break;
            case Event::key: {
                Level& top = levels_.back();
                top.key = parsed.get<std::string>();
                // Each object has its own set, so the same key in two different events is no
                // repeat. Once something is found, later repeats do not replace it.
                if (!top.keys.insert(top.key).second && !found_)
                    found_ = Found{top.key, top.pointer};
                break;
            }
            case Event::value:
                // Called for its counting alone. Without it, the object in [5, {}] would get the
                // pointer "/0" instead of "/1".
                childPointer();
                break;
        }
        return true;  // keep everything: this only watches
    }
    [[nodiscard]] const std::optional<Found>& found() const noexcept { return found_; }

private:
    struct Level {
        bool object;
        std::string pointer;
        std::set<std::string> keys;
        std::string key;  // the key whose value comes next
        std::size_t elements;
    };
    // The pointer of the value that starts now, counting it among its array's elements.
    std::string childPointer() {
        if (levels_.empty()) return "";
        Level& top = levels_.back();
        if (top.object) return top.pointer + "/" + top.key;
        return top.pointer + "/" + std::to_string(top.elements++);
    }
    std::vector<Level> levels_;
    std::optional<Found> found_;
};

// "input script event 3: " for a pointer into the events, "input script: " otherwise.
std::string placeOf(const std::string& pointer) {
    constexpr std::string_view kEvents = "/events/";
    if (pointer.starts_with(kEvents)) {
        // "/events/3/finger_down" yields "3". For "/events/3" there is no further slash, and npos
        // less the prefix length is still a count large enough to reach the end of the text.
        std::size_t end = pointer.find('/', kEvents.size());
        return "input script event " + pointer.substr(kEvents.size(), end - kEvents.size()) + ": ";
    }
    return "input script: ";
}

// Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict on "\"" + string.
std::string inQuotes(std::string_view text) {
    std::string quoted(1, '"');
    quoted += printable(text);
    quoted += '"';
    return quoted;
}

// An integer of any size JSON allows, if it fits 64 signed bits.
std::optional<std::int64_t> wholeNumber(const Json& v) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. This test
    // has to come first because is_number_integer is true for both, and 9223372036854775808 read
    // as signed would turn negative. A value such as 1.0 is a floating-point number and gives
    // nothing.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

// Every key of `j` must be one of `keys`.
bool onlyKeys(const Json& j, std::initializer_list<std::string_view> keys, const char* what,
              std::string& why) {
    // Keys that are missing pass unnoticed here; the callers test for those themselves.
    for (const auto& [key, value] : j.items()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        why = "unknown key " + inQuotes(key) + " in " + what + didYouMean(key, keys);
        return false;
    }
    return true;
}

// A name the engine's input knows; `kind` is "axis" or "button".
bool knownName(const std::string& name, std::span<const std::string_view> names, const char* kind,
               std::string& why) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    std::vector<std::string_view> candidates(names.begin(), names.end());
    why = std::string("unknown ") + kind + " " + inQuotes(name);
    std::string suggestion = didYouMean(name, candidates);
    // A close match is offered alone; the full list of names is spelled out only when there is no
    // suggestion.
    if (suggestion.empty()) {
        why += " (known: ";
        for (std::size_t i = 0; i < names.size(); ++i)
            why += (i ? ", " : "") + std::string(names[i]);
        why += ")";
    } else {
        why += suggestion;
    }
    return false;
}

// {"id": N, "x": X, "y": Y} of finger_down and finger_move; {"id": N} of finger_up.
bool readFinger(const std::string& key, const Json& value, ScriptEvent& e, std::string& why) {
    const bool up = key == "finger_up";
    const std::string shape =
        up ? "{\"id\": 0 to 9}" : "{\"id\": 0 to 9, \"x\": 0 to 1279, \"y\": 0 to 719}";
    auto fail = [&](const std::string& detail) {
        why = "\"" + key + "\" needs " + shape + " in pixels of the 1280 x 720 screen: " + detail;
        return false;
    };
    if (!value.is_object()) return fail("not an object");
    const std::string what = inQuotes(key);
    // onlyKeys has already filled `why`, so this returns without going through `fail`, which would
    // overwrite it. For "finger_up", "x" and "y" count as unknown keys.
    if (up ? !onlyKeys(value, {"id"}, what.c_str(), why)
           : !onlyKeys(value, {"id", "x", "y"}, what.c_str(), why)) {
        return false;
    }
    std::optional<std::int64_t> id = value.contains("id") ? wholeNumber(value["id"]) : std::nullopt;
    // The range is tested on the 64-bit value before it is narrowed to int. checkFingers later
    // uses the id as an array index and relies on this test.
    if (!id || *id < 0 || *id >= ScriptEvent::kMaxFingers)
        return fail("\"id\" is missing or not 0 to 9");
    e.finger = static_cast<int>(*id);
    // A lifted finger has no place of its own yet; checkFingers fills it in from the finger's
    // earlier events.
    if (up) return true;
    const float limits[] = {ScriptEvent::kReferenceWidth, ScriptEvent::kReferenceHeight};
    const char* axes[] = {"x", "y"};
    // The index selects the key, its limit and the component of `position` together: 0 is x
    // against 1280, 1 is y against 720. An x of 1279.5 passes and 1280 does not.
    for (int i = 0; i < 2; ++i) {
        const char* axis = axes[i];
        if (!value.contains(axis) || !value[axis].is_number())
            return fail(std::string("\"") + axis + "\" is missing or not a number");
        const double v = value[axis].get<double>();
        // Pixels run from 0 to just under the screen's size.
        if (!(v >= 0.0 && v < limits[i]))
            return fail(std::string("\"") + axis + "\" is off the screen");
        e.position[i] = static_cast<float>(v);
    }
    return true;
}

// Fills `e` from one object that must hold "frame" and exactly one action key, which decides the
// kind and the fields that are set. The JSON library keeps object keys sorted by name, so with
// several faults the one reported need not be the first in the text. On failure `e` may be partly
// filled, and parse discards it.
bool readEvent(const Json& j, ScriptEvent& e, std::string& why) {
    if (!j.is_object()) {
        why = "expected an object";
        return false;
    }
    std::optional<std::int64_t> frame =
        j.contains("frame") ? wholeNumber(j["frame"]) : std::optional<std::int64_t>();
    // A missing frame, a fraction such as 2.5, zero and negative numbers all end here. The empty
    // case is tested first because it guards the dereference.
    if (!frame || *frame < 1) {
        why = "\"frame\" must be a whole number of at least 1";
        return false;
    }
    e.frame = *frame;
    int actions = 0;
    for (const auto& item : j.items()) {
        // Named, not bound: clang 14 cannot capture structured bindings in the lambda below.
        const std::string& key = item.key();
        const Json& value = item.value();
        if (key == "frame") continue;
        // Counted here and judged after the loop: an event with both "click" and "key_down" can
        // get through every branch and is still refused. An unknown key fails at once.
        ++actions;
        // Besides checking the value, this stores it in `e.name`, which the button branch then
        // looks up.
        auto needString = [&](const char* what) {
            if (!value.is_string() || value.get<std::string>().empty()) {
                why = std::string("\"") + key + "\" needs " + what;
                return false;
            }
            e.name = value.get<std::string>();
            return true;
        };
        if (key == "key_down" || key == "key_up") {
            std::optional<std::int64_t> code = wholeNumber(value);
            // kMaxKeyCode itself is out of range, so the message subtracts one to name the highest
            // key allowed.
            if (!code || *code < 1 || *code >= kMaxKeyCode) {
                why = "\"" + key + "\" needs a key number from 1 to " +
                      std::to_string(kMaxKeyCode - 1) + ", not " + printable(value.dump());
                return false;
            }
            e.kind = key == "key_down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.key = static_cast<int>(*code);
        } else if (key == "button_down" || key == "button_up") {
            if (!needString("a button name")) return false;
            // Checked while parsing, so a misspelt button stops the script before anything has
            // been played.
            if (!knownName(e.name, Input::standardButtons(), "button", why)) return false;
            e.kind =
                key == "button_down" ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
        } else if (key == "axis") {
            // `value` is const, and the library's const operator[] requires the key to exist. Each
            // `contains` therefore has to come before the lookup of the same key.
            if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
                !value.contains("value") || !value["value"].is_number()) {
                why = "\"axis\" needs {\"name\": NAME, \"value\": NUMBER}";
                return false;
            }
            if (!onlyKeys(value, {"name", "value"}, "\"axis\"", why)) return false;
            e.kind = ScriptEvent::Kind::Axis;
            e.name = value["name"].get<std::string>();
            if (!knownName(e.name, Input::standardAxes(), "axis", why)) return false;
            e.value = value["value"].get<float>();
        } else if (key == "click" || key == "pointer_down" || key == "pointer_up") {
            // Only a non-empty string is required; no object of that name is looked up while
            // parsing.
            if (!needString("an object name")) return false;
            e.kind = key == "click"          ? ScriptEvent::Kind::Click
                     : key == "pointer_down" ? ScriptEvent::Kind::PointerDown
                                             : ScriptEvent::Kind::PointerUp;
        } else if (key == "finger_down" || key == "finger_move" || key == "finger_up") {
            if (!readFinger(key, value, e, why)) return false;
            e.kind = key == "finger_down"   ? ScriptEvent::Kind::FingerDown
                     : key == "finger_move" ? ScriptEvent::Kind::FingerMove
                                            : ScriptEvent::Kind::FingerUp;
        } else if (key == "teleport") {
            if (!value.is_object() || !value.contains("object") || !value["object"].is_string() ||
                !value.contains("to") || !value["to"].is_string()) {
                why = "\"teleport\" needs {\"object\": NAME, \"to\": NAME}";
                return false;
            }
            // Runs after the shape test, so a missing name is reported before a surplus key. The
            // two objects are looked up only when the event is applied.
            if (!onlyKeys(value, {"object", "to"}, "\"teleport\"", why)) return false;
            e.kind = ScriptEvent::Kind::Teleport;
            e.name = value["object"].get<std::string>();
            e.to = value["to"].get<std::string>();
        } else {
            why = "unknown action " + inQuotes(key) +
                  didYouMean(key, {"key_down", "key_up", "button_down", "button_up", "axis",
                                   "click", "pointer_down", "pointer_up", "finger_down",
                                   "finger_move", "finger_up", "teleport"});
            return false;
        }
    }
    // {"frame": 5} alone gives "no action".
    if (actions != 1) {
        why = actions == 0 ? "no action" : "more than one action";
        return false;
    }
    return true;
}

// Fingers in the order they play: each goes down before it moves or comes up, and never goes
// down twice; a finger comes up where it last was. `order` holds the events' indices in playing
// order.
bool checkFingers(std::vector<ScriptEvent>& events, const std::vector<std::size_t>& order,
                  std::string& error) {
    // An entry in `downAt` is set while that finger is down and holds the index of the event that
    // put it there, which the message for a second press quotes. An entry in `lastAt` has meaning
    // only during that time.
    std::array<std::optional<std::size_t>, ScriptEvent::kMaxFingers> downAt{};
    std::array<Vec2, ScriptEvent::kMaxFingers> lastAt{};
    // Walks in playing order, while `i` stays the position in the script's text. A "finger_up" at
    // frame 20 written before its "finger_down" at frame 10 is therefore accepted.
    for (std::size_t i : order) {
        ScriptEvent& e = events[i];
        if (e.kind != ScriptEvent::Kind::FingerDown && e.kind != ScriptEvent::Kind::FingerMove &&
            e.kind != ScriptEvent::Kind::FingerUp) {
            continue;
        }
        auto& down = downAt[static_cast<std::size_t>(e.finger)];
        const std::string finger = "finger " + std::to_string(e.finger);
        const std::string where = "input script event " + std::to_string(i) + ": ";
        if (e.kind == ScriptEvent::Kind::FingerDown) {
            if (down) {
                error =
                    where + finger + " is already down (since event " + std::to_string(*down) + ")";
                return false;
            }
            down = i;
            lastAt[static_cast<std::size_t>(e.finger)] = e.position;
            continue;
        }
        if (!down) {
            error = where + finger + " is not down";
            return false;
        }
        Vec2& last = lastAt[static_cast<std::size_t>(e.finger)];
        if (e.kind == ScriptEvent::Kind::FingerMove) {
            last = e.position;
        } else {
            // A finger put down at (160, 560) and moved to (300, 400) comes up at (300, 400).
            // Clearing the entry afterwards lets the same id go down again later.
            e.position = last;
            down.reset();
        }
    }
    // A finger that is still down after the last event is accepted.
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    RepeatedKeyWatch watch;
    // The final argument turns exceptions off, so a syntax error comes back as a discarded value.
    // That is tested first, and a repeated key is reported only for text that parsed as a whole.
    Json root = Json::parse(
        text,
        [&watch](int, Json::parse_event_t event, Json& parsed) {
            return watch.onEvent(event, parsed);
        },
        false);
    if (root.is_discarded()) {
        error = "input script is not valid JSON";
        return std::nullopt;
    }
    if (const auto& repeated = watch.found()) {
        error = placeOf(repeated->object) + "key " + inQuotes(repeated->key) + " is given twice";
        return std::nullopt;
    }
    std::string why;
    // Done before the shape test so that a misspelt "events" is reported as an unknown key, with
    // any suggestion, rather than with the general message. A root that is not an object skips
    // this and fails below.
    if (root.is_object() && !onlyKeys(root, {"events"}, "the script", why)) {
        error = "input script: " + why;
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        error = "input script needs {\"events\": [...]}";
        return std::nullopt;
    }
    InputScript script;
    const Json& events = root["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A fresh event on each pass, so no field of an earlier event carries over.
        ScriptEvent e;
        if (!readEvent(events[i], e, why)) {
            error = "input script event " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        script.events_.push_back(std::move(e));
    }
    // Indices are sorted instead of events. The sort is stable, so events of one frame keep their
    // written order: frames 30, 10, 10 give the order 1, 2, 0.
    std::vector<std::size_t> order(script.events_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return script.events_[a].frame < script.events_[b].frame;
    });
    // Must run before the events are moved, because it reaches them by their original index. The
    // positions it writes into "finger_up" events then travel with the move.
    if (!checkFingers(script.events_, order, error)) return std::nullopt;
    std::vector<ScriptEvent> sorted;
    sorted.reserve(order.size());
    // Each index occurs once in `order`, so no event is moved from twice.
    for (std::size_t i : order) sorted.push_back(std::move(script.events_[i]));
    script.events_ = std::move(sorted);
    return script;
}

// A read failure names the file. Faults in the text come from parse, whose messages do not mention
// it.
std::optional<InputScript> InputScript::load(const std::filesystem::path& file,
                                             std::string& error) {
    FileTextResult read = readFileText(file, kMaxFileBytes);
    if (!read.ok()) {
        error = "input script " + file.string() + " " + read.error;
        return std::nullopt;
    }
    return parse(read.text, error);
}

// Each call makes a separate playback that starts at the first event, so one script can be
// installed more than once. The handler holds a reference to `runtime`, which must outlive it.
PhaseHandle InputScript::install(Runtime& runtime, PointerAction pointer) const {
    struct Playback {
        std::vector<ScriptEvent> events;
        PointerAction pointer;
        // Index of the first event not yet played. If each copy of the handler had its own, every
        // run would start again from 0.
        std::size_t next = 0;
    };
    // Shared, not captured by value: the runtime copies a handler to run it.
    auto playback = std::make_shared<Playback>(Playback{events_, std::move(pointer)});
    return runtime.addPhaseHandler(phase::kInputScript, [&runtime, playback] {
        std::int64_t frame = runtime.time().frameCount();
        // Comparing with <= also plays events whose frame has already passed: installed at frame
        // 12, a script plays its events for frames 10 and 12 in one go. The events are sorted, so
        // the loop can stop at the first later one.
        while (playback->next < playback->events.size() &&
               playback->events[playback->next].frame <= frame) {
            apply(runtime, playback->events[playback->next], playback->pointer);
            ++playback->next;
        }
    });
}

// Routes one event by its kind. A press is not undone here: a key or button that the script should
// release needs its own up event, and an axis needs another axis event to change its value.
void InputScript::apply(Runtime& runtime, const ScriptEvent& e, const PointerAction& pointer) {
    Input& input = runtime.service<Input>();
    switch (e.kind) {
        case ScriptEvent::Kind::KeyDown:
            input.setKey(e.key, true);
            break;
        case ScriptEvent::Kind::KeyUp:
            input.setKey(e.key, false);
            break;
        case ScriptEvent::Kind::ButtonDown:
            input.setButton(e.name, InputSource::Script, true);
            break;
        case ScriptEvent::Kind::ButtonUp:
            input.setButton(e.name, InputSource::Script, false);
            break;
        case ScriptEvent::Kind::Axis:
            input.setAxis(e.name, InputSource::Script, e.value);
            break;
        case ScriptEvent::Kind::Click:
        case ScriptEvent::Kind::PointerDown:
        case ScriptEvent::Kind::PointerUp:
            // The action may be empty, and calling an empty std::function throws, so the event is
            // logged instead.
            if (pointer)
                pointer(runtime, e);
            else
                Log::info("Input script: no UI to send a pointer action on \"{}\" to",
                          printable(e.name));
            break;
        case ScriptEvent::Kind::FingerDown:
        case ScriptEvent::Kind::FingerMove:
        case ScriptEvent::Kind::FingerUp:
            // The position passed on is in pixels of the reference screen, not of the actual
            // window. Finger events carry no name, so the log line gives the id.
            if (pointer)
                pointer(runtime, e);
            else
                Log::info("Input script: no UI to send finger {} to", e.finger);
            break;
        case ScriptEvent::Kind::Teleport: {
            // The object to move and its target are looked up differently: the target may be
            // inactive.
            SceneObject* who = runtime.find(e.name);
            SceneObject* where = runtime.findIncludingInactive(e.to);
            if (!who || !where) {
                // When both are missing, the message names the object that was to be moved.
                Log::info("Input script: teleport of \"{}\" to \"{}\" skipped: {} not found",
                          printable(e.name), printable(e.to), printable(who ? e.to : e.name));
                break;
            }
            // Only the position is taken over from the target, not its rotation.
            who->transform().setPosition(where->transform().position());
            break;
        }
    }
}

}  // namespace dw
