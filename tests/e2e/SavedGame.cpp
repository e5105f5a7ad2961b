#include "SavedGame.h"

#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

namespace e2e {

void saveGame(const std::filesystem::path& dataDir,
              const std::vector<std::pair<std::string, int>>& settings) {
    std::filesystem::create_directories(dataDir);
    dw::Runtime runtime;
    auto store = dw::Settings::openFile(runtime, dataDir / dw::Settings::kFileName);
    for (const auto& [key, value] : settings) store->setInt(key, value);
    store->commit();
}

}  // namespace e2e
