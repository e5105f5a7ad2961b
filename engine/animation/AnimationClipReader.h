#pragma once
// AnimationClipReader: animation clips from their JSON form, and clip files as named resources.
//
//   {"name": "bite", "length": 0.4, "wrapMode": "Once",
//    "tracks": [{"path": "Head/Jaw", "interpolation": "Smooth",
//                "euler": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [35, 0, 0]}],
//                "position": [...], "rotation": [{"time": 0, "value": [x, y, z, w]}], "scale":
//                [...]}]}
//
// Every member is optional but "tracks" entries need a "path" ("" is the animated object);
// unknown members are errors. "wrapMode" is Once, Loop, PingPong or ClampForever;
// "interpolation" Step, Linear or Smooth; a length of 0 (or none) is the latest key's time.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace dw {

class AnimationClipReader {
public:
    /// The clip, or nullptr with `error` saying where the JSON is wrong. `defaultName` names a
    /// clip whose JSON has no "name".
    static std::shared_ptr<AnimationClip> read(const nlohmann::json& json,
                                               std::string_view defaultName, std::string& error);
    /// The same from JSON text.
    static std::shared_ptr<AnimationClip> parse(std::string_view text, std::string_view defaultName,
                                                std::string& error);
    /// Clip resources asked for by name come from "<folder>/<name>.json" when such a file
    /// exists. Names that could leave the folder (separators, a leading dot) are never looked
    /// up; a malformed file is reported in the log and gives no clip.
    static void addFolder(std::filesystem::path folder);
    /// Whether `name` may name a clip file (no separators, no leading dot, printable).
    [[nodiscard]] static bool isSafeFileName(std::string_view name);
};

}  // namespace dw
