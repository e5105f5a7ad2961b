#pragma once
// The game as the headless executable sets it up before its first scene, for a player who has
// won every mission before the twelfth: the benchmarks of mission 12 start from it.

#include <filesystem>
#include <memory>

#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "game/common/StaticsReset.h"

namespace dw::bench {

/// Sets `rt` up with the shipped content's scene list; the library returned holds that content.
inline std::shared_ptr<ContentLibrary> setUpGameAtMission12(Runtime& rt) {
    Log::setEcho(false);
    StaticsReset::resetAll();
    rt.service<Input>();
    Settings& settings = rt.service<Settings>();
    settings.setInt("StartLevel", 2);
    settings.setInt("Level", 12);
    AnimationClipReader::addFolder(std::filesystem::path(DW_CONTENT_DIR) / "clips");
    auto library = ContentLibrary::open(DW_CONTENT_DIR);
    library->installSceneList(rt);
    return library;
}

}  // namespace dw::bench
