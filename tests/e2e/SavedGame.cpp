/*
 * Sets the given ints through the engine's own settings store and commits them to disk before the
 * game is launched.
 */
#include "SavedGame.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

namespace e2e {

void saveGame(const std::filesystem::path& dataDir,
              const std::vector<std::pair<std::string, int>>& settings) {
    std::filesystem::create_directories(dataDir);
    dw::Log::setEcho(false);
    dw::Runtime runtime;
    auto store = dw::Settings::openFile(runtime, dataDir / dw::Settings::kFileName);
    for (const auto& [key, value] : settings) store->setInt(key, value);
    store->commit();
    // Changes still pending mean the commit failed; the calling test is marked failed but runs on.
    EXPECT_FALSE(store->hasPendingChanges()) << "the saved game did not reach " << dataDir;
}

}  // namespace e2e
