/*
 * Turns JSON text into an AnimationClip, strictly: unknown members, wrong types and missing parts
 * refuse the whole clip. addFolder registers a provider that reads a file when a clip name is
 * asked for; the text goes through parse to read, and Reader walks the tree from clip to track to
 * keys to single numbers. The first problem stops the walk and leaves its place and reason in one
 * shared error string, with a null clip as the result. The clip is filled while it is being read,
 * but is returned only when everything was accepted.
 */
#include "engine/animation/AnimationClipReader.h"

#include <cmath>
#include <system_error>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace dw {
namespace {

using Json = nlohmann::json;

// Clip files are small; anything this large is not one.
constexpr std::size_t kMaxClipFileBytes = std::size_t{16} << 20;

struct Reader {
    std::string& error;

    // Returns false so that a check can end with return fail(...). The place leads the message, as
    // in tracks[0].position[2].time: expected a number.
    bool fail(const std::string& where, const std::string& what) {
        error = where;
        error += ": ";
        error += what;
        return false;
    }

    static std::string memberPath(const std::string& where, const std::string& key) {
        std::string at = where;
        at += '.';
        at += key;
        return at;
    }

    // Whole numbers pass as well, so 1 and 1.0 read the same. out is left untouched on failure.
    bool number(const Json& v, const std::string& where, float& out) {
        if (!v.is_number()) return fail(where, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) return fail(where, "expected a finite number");
        out = static_cast<float>(d);
        return true;
    }

    template <int N>
    bool floats(const Json& v, const std::string& where, float (&out)[N]) {
        if (!v.is_array() || v.size() != N)
            return fail(where, "expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!number(v[static_cast<std::size_t>(i)], where + "[" + std::to_string(i) + "]",
                        out[i]))
                return false;
        }
        return true;
    }

    // Reads [{"time": t, "value": [...]}, ...] and hands each key to `add`, which returns what is
    // wrong with the value, or nullptr.
    template <int N, class Add>
    bool keys(const Json& v, const std::string& where, Add add) {
        if (!v.is_array()) return fail(where, "expected an array of keys");
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            const Json& k = v[i];
            if (!k.is_object())
                return fail(at, "expected a key {\"time\": seconds, \"value\": [...]}");
            // A misspelt member such as "tme" is reported here, where ignoring it would hide the
            // mistake.
            for (const auto& [key, member] : k.items()) {
                if (key != "time" && key != "value")
                    return fail(memberPath(at, key), "unknown member");
            }
            // Both are checked before use because operator[] on a const json object requires the
            // key to exist.
            if (!k.contains("time") || !k.contains("value"))
                return fail(at, "a key needs \"time\" and \"value\"");
            float time = 0.0f;
            float value[N];
            if (!number(k["time"], at + ".time", time)) return false;
            if (time < 0.0f) return fail(at + ".time", "times are seconds from 0");
            if (!floats<N>(k["value"], at + ".value", value)) return false;
            // add sees only a key whose time and numbers passed. Earlier keys of the array have
            // been added by then, which does not matter because a failure discards the clip.
            if (const char* wrong = add(time, value)) return fail(at + ".value", wrong);
        }
        return true;
    }

    bool track(AnimationClip& clip, const Json& v, const std::string& where) {
        if (!v.is_object()) return fail(where, "expected a track object");
        if (!v.contains("path") || !v["path"].is_string())
            return fail(where + ".path", "expected the path of a child");
        for (const auto& [key, member] : v.items()) {
            if (key != "path" && key != "interpolation" && key != "position" && key != "euler" &&
                key != "rotation" && key != "scale")
                return fail(memberPath(where, key), "unknown member");
        }
        if (v.contains("euler") && v.contains("rotation"))
            return fail(where, "a track has either \"euler\" or \"rotation\" keys, not both");
        std::string path = v["path"].get<std::string>();
        // track would hand back the existing one, and the keys of both entries would end up in it.
        if (clip.findTrack(path))
            return fail(where + ".path", "a second track for \"" + path + "\"");
        Interpolation interpolation = Interpolation::Linear;
        if (v.contains("interpolation")) {
            const Json& i = v["interpolation"];
            // A value that is not a string matches none of the names and ends in the same error as
            // a wrong one.
            std::string name = i.is_string() ? i.get<std::string>() : std::string();
            if (name == "Step")
                interpolation = Interpolation::Step;
            else if (name == "Linear")
                interpolation = Interpolation::Linear;
            else if (name == "Smooth")
                interpolation = Interpolation::Smooth;
            else
                return fail(where + ".interpolation", "expected Step, Linear or Smooth");
        }
        TransformTrack& t = clip.track(path);
        t.setInterpolation(interpolation);
        if (v.contains("position") && !keys<3>(v["position"], where + ".position",
                                               [&](float time, const float* f) -> const char* {
                                                   t.addPositionKey(time, {f[0], f[1], f[2]});
                                                   return nullptr;
                                               }))
            return false;
        if (v.contains("euler") &&
            !keys<3>(v["euler"], where + ".euler", [&](float time, const float* f) -> const char* {
                t.addEulerKey(time, {f[0], f[1], f[2]});
                return nullptr;
            }))
            return false;
        if (v.contains("rotation") &&
            !keys<4>(
                v["rotation"], where + ".rotation", [&](float time, const float* f) -> const char* {
                    // Such a quaternion has no direction to normalise. The sum of magnitudes
                    // catches near-zero values too; [0, 0, 0, 1] adds up to 1 and passes.
                    if (std::abs(f[0]) + std::abs(f[1]) + std::abs(f[2]) + std::abs(f[3]) < 1e-6f)
                        return "a quaternion of all zeros is no rotation";
                    // The scalar part comes first in the constructor: the file's [0, 0, 0, 1]
                    // becomes Quat(1, 0, 0, 0).
                    t.addRotationKey(time, Quat(f[3], f[0], f[1], f[2]));  // written [x, y, z, w]
                    return nullptr;
                }))
            return false;
        if (v.contains("scale") &&
            !keys<3>(v["scale"], where + ".scale", [&](float time, const float* f) -> const char* {
                t.addScaleKey(time, {f[0], f[1], f[2]});
                return nullptr;
            }))
            return false;
        return true;
    }

    // A null result goes with a filled error. Only the outer shape is required: {} gives a clip
    // with the default name, length 0, wrap mode Once and no tracks.
    std::shared_ptr<AnimationClip> clip(const Json& v, std::string_view defaultName) {
        if (!v.is_object()) {
            fail("clip", "expected a JSON object");
            return nullptr;
        }
        for (const auto& [key, member] : v.items()) {
            if (key != "name" && key != "length" && key != "wrapMode" && key != "tracks") {
                fail(key, "unknown member");
                return nullptr;
            }
        }
        std::string name(defaultName);
        if (v.contains("name")) {
            if (!v["name"].is_string() || v["name"].get<std::string>().empty()) {
                fail("name", "expected the clip's name");
                return nullptr;
            }
            name = v["name"].get<std::string>();
        }
        float length = 0.0f;
        if (v.contains("length")) {
            if (!number(v["length"], "length", length)) return nullptr;
            // setLength refuses a negative length with a log line only, and the clip would load
            // with length 0; here the file is rejected instead.
            if (length < 0.0f) {
                fail("length", "a length is 0 or more seconds");
                return nullptr;
            }
        }
        WrapMode wrap = WrapMode::Once;
        if (v.contains("wrapMode")) {
            const Json& w = v["wrapMode"];
            std::string mode = w.is_string() ? w.get<std::string>() : std::string();
            if (mode == "Once")
                wrap = WrapMode::Once;
            else if (mode == "Loop")
                wrap = WrapMode::Loop;
            else if (mode == "PingPong")
                wrap = WrapMode::PingPong;
            else if (mode == "ClampForever")
                wrap = WrapMode::ClampForever;
            else {
                fail("wrapMode", "expected Once, Loop, PingPong or ClampForever");
                return nullptr;
            }
        }
        auto made = std::make_shared<AnimationClip>(name, length, wrap);
        if (v.contains("tracks")) {
            const Json& tracks = v["tracks"];
            if (!tracks.is_array()) {
                fail("tracks", "expected an array of tracks");
                return nullptr;
            }
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (!track(*made, tracks[i], "tracks[" + std::to_string(i) + "]")) return nullptr;
            }
        }
        return made;
    }
};

}  // namespace

std::shared_ptr<AnimationClip> AnimationClipReader::read(const nlohmann::json& json,
                                                         std::string_view defaultName,
                                                         std::string& error) {
    // An error left from an earlier call must not survive a success; Reader keeps a reference and
    // writes into this same string.
    error.clear();
    Reader reader{error};
    return reader.clip(json, defaultName);
}

std::shared_ptr<AnimationClip> AnimationClipReader::parse(std::string_view text,
                                                          std::string_view defaultName,
                                                          std::string& error) {
    // The last two arguments mean no callback and no exceptions, so malformed text comes back as a
    // discarded value that is tested below.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    return read(json, defaultName, error);
}

// Keeps a clip name to one plain file name inside the folder: "../x" fails on its leading dot,
// "a/b" on the slash, while "fish.run" passes. The caller adds the extension.
bool AnimationClipReader::isSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        // Where char is signed, bytes of UTF-8 letters are negative and would fall under 0x20; as
        // unsigned they are 0x80 or more and pass.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

// Registers a lookup and reads nothing yet. The lambda owns its folder path, as it outlives this
// call.
void AnimationClipReader::addFolder(std::filesystem::path folder) {
    Resources::addProvider<AnimationClip>(
        [folder = std::move(folder)](std::string_view name) -> std::shared_ptr<AnimationClip> {
            if (!isSafeFileName(name)) return nullptr;
            std::filesystem::path file = folder / (std::string(name) + ".json");
            FileTextResult read = readFileText(file, kMaxClipFileBytes);
            if (!read.ok()) {
                // A clip without a file is simply not one of this folder's.
                std::error_code ec;
                // The error_code form does not throw; a failed check counts as no file and stays
                // silent.
                if (std::filesystem::exists(file, ec))
                    Log::error("Animation clip file \"{}\" {}", file.string(), read.error);
                return nullptr;
            }
            std::string error;
            auto clip = parse(read.text, name, error);
            if (!clip) {
                Log::error("Animation clip file \"{}\": {}", file.string(), error);
                return nullptr;
            }
            // swim.json without a "name" takes swim from the file and passes; with "name": "bite"
            // it is refused, so the name asked for and the clip's own name agree.
            if (clip->name() != name) {
                Log::error(
                    "Animation clip file \"{}\" names its clip \"{}\"; a clip file carries its own "
                    "name",
                    file.string(), clip->name());
                return nullptr;
            }
            return clip;
        });
}

}  // namespace dw
