#pragma once
// A saved game for whole-game runs that start further on: the stored settings of a data folder
// written before the next launch, as the game itself stores them, so a run starts where a player
// who had got that far would.
//
//   DeepwakeRun run;
//   saveGame(run.dataDir(), {{"Totalscore", 3000}});   // a player with score to spend
//   saveGameAtMission(run.dataDir(), 3);               // mission 3 next

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

/// Stores the int settings in the data folder's settings file (both made if missing); keys
/// stored before and not named keep their values.
void saveGame(const std::filesystem::path& dataDir,
              const std::vector<std::pair<std::string, int>>& settings);

/// A player who has won every mission before `mission` (the stored level; past 12 the round
/// starts again): it is the one the play button starts.
inline void saveGameAtMission(const std::filesystem::path& dataDir, int mission) {
    saveGame(dataDir, {{"Level", mission}, {"StartLevel", 2}});
}

}  // namespace e2e
