#include "app/automation/InputScript.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace dw {
namespace {

using Json = nlohmann::json;

bool readEvent(const Json& j, ScriptEvent& e, std::string& why) {
    if (!j.is_object()) {
        why = "expected an object";
        return false;
    }
    if (!j.contains("frame") || !j["frame"].is_number_integer() ||
        j["frame"].get<std::int64_t>() < 1) {
        why = "\"frame\" must be a whole number of at least 1";
        return false;
    }
    e.frame = j["frame"].get<std::int64_t>();
    int actions = 0;
    for (const auto& [key, value] : j.items()) {
        if (key == "frame") continue;
        ++actions;
        auto needString = [&](const char* what) {
            if (!value.is_string() || value.get<std::string>().empty()) {
                why = std::string("\"") + key + "\" needs " + what;
                return false;
            }
            e.name = value.get<std::string>();
            return true;
        };
        if (key == "key_down" || key == "key_up") {
            if (!value.is_number_integer() || !isValidKeyCode(value.get<int>())) {
                why = "\"" + key + "\" needs a key number from 1 to " +
                      std::to_string(kMaxKeyCode - 1);
                return false;
            }
            e.kind = key == "key_down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.key = value.get<int>();
        } else if (key == "button_down" || key == "button_up") {
            if (!needString("a button name")) return false;
            e.kind =
                key == "button_down" ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
        } else if (key == "axis") {
            if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
                !value.contains("value") || !value["value"].is_number()) {
                why = "\"axis\" needs {\"name\": NAME, \"value\": NUMBER}";
                return false;
            }
            e.kind = ScriptEvent::Kind::Axis;
            e.name = value["name"].get<std::string>();
            e.value = value["value"].get<float>();
        } else if (key == "click" || key == "pointer_down" || key == "pointer_up") {
            if (!needString("an object name")) return false;
            e.kind = key == "click"          ? ScriptEvent::Kind::Click
                     : key == "pointer_down" ? ScriptEvent::Kind::PointerDown
                                             : ScriptEvent::Kind::PointerUp;
        } else if (key == "teleport") {
            if (!value.is_object() || !value.contains("object") || !value["object"].is_string() ||
                !value.contains("to") || !value["to"].is_string()) {
                why = "\"teleport\" needs {\"object\": NAME, \"to\": NAME}";
                return false;
            }
            e.kind = ScriptEvent::Kind::Teleport;
            e.name = value["object"].get<std::string>();
            e.to = value["to"].get<std::string>();
        } else {
            why = "unknown action \"" + key + "\"";
            return false;
        }
    }
    if (actions != 1) {
        why = actions == 0 ? "no action" : "more than one action";
        return false;
    }
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "input script is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        error = "input script needs {\"events\": [...]}";
        return std::nullopt;
    }
    InputScript script;
    const Json& events = root["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        ScriptEvent e;
        std::string why;
        if (!readEvent(events[i], e, why)) {
            error = "input script event " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        script.events_.push_back(std::move(e));
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file,
                                             std::string& error) {
    FileTextResult read = readFileText(file, kMaxFileBytes);
    if (!read.ok()) {
        error = "input script " + file.string() + " " + read.error;
        return std::nullopt;
    }
    return parse(read.text, error);
}

PhaseHandle InputScript::install(Runtime& runtime, PointerAction pointer) const {
    struct Playback {
        std::vector<ScriptEvent> events;
        PointerAction pointer;
        std::size_t next = 0;
    };
    // Shared, not captured by value: the runtime copies a handler to run it.
    auto playback = std::make_shared<Playback>(Playback{events_, std::move(pointer)});
    return runtime.addPhaseHandler(phase::kInputScript, [&runtime, playback] {
        std::int64_t frame = runtime.time().frameCount();
        while (playback->next < playback->events.size() &&
               playback->events[playback->next].frame <= frame) {
            apply(runtime, playback->events[playback->next], playback->pointer);
            ++playback->next;
        }
    });
}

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
            if (pointer)
                pointer(runtime, e.kind, e.name);
            else
                Log::info("Input script: no UI to send a pointer action on \"{}\" to", e.name);
            break;
        case ScriptEvent::Kind::Teleport: {
            SceneObject* who = runtime.find(e.name);
            SceneObject* where = runtime.findIncludingInactive(e.to);
            if (!who || !where) {
                Log::info("Input script: teleport of \"{}\" to \"{}\" skipped: {} not found",
                          e.name, e.to, who ? e.to : e.name);
                break;
            }
            who->transform().setPosition(where->transform().position());
            break;
        }
    }
}

}  // namespace dw
