#pragma once
// A saved game for whole-game runs that start further on: the stored settings of a data folder
// written before the first launch, as the game itself stores them, so a run starts where a player
// who had got that far would.
//
//   DeepwakeRun run;
//   saveGame(run.dataDir(), {{"Level", 3}, {"StartLevel", 2}});   // mission 3 next

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

/// Stores the int settings in the data folder's settings file (made if missing).
void saveGame(const std::filesystem::path& dataDir,
              const std::vector<std::pair<std::string, int>>& settings);

/// A player who has won every mission before `mission`: it is the one the play button starts.
inline void saveGameAtMission(const std::filesystem::path& dataDir, int mission) {
    saveGame(dataDir, {{"Level", mission}, {"StartLevel", 2}});
}

}  // namespace e2e
