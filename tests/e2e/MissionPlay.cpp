#include "MissionPlay.h"

#include <algorithm>

#include "SavedGame.h"

namespace e2e {

MissionPlay::MissionPlay(int level, const std::vector<std::pair<std::string, int>>& saved) {
    saveGameAtMission(run_.dataDir(), level);
    if (!saved.empty()) saveGame(run_.dataDir(), saved);
    script_.push_back({kPlay, click("PlayButton")});
}

MissionPlay& MissionPlay::at(long frame, Json action) {
    script_.push_back({frame, std::move(action)});
    lastFrame_ = std::max(lastFrame_, frame);
    return *this;
}

MissionPlay& MissionPlay::take(long frame, const std::string& object) {
    return at(frame, teleport("Player", object));
}

MissionPlay& MissionPlay::ram(long frame, const std::string& ship, const std::string& spot) {
    at(frame, teleport("Player", spot));
    at(frame + 10, teleport("Player", ship));
    return at(frame + 20, teleport("Player", spot));
}

MissionPlay& MissionPlay::sink(long frame, const std::string& ship, const std::string& spot) {
    ram(frame, ship, spot);
    return at(frame + 40, teleport("Player", ship));
}

Report MissionPlay::play(long frames, std::vector<std::string> extraArgs) {
    return run_.play(script_, frames, std::move(extraArgs));
}

}  // namespace e2e
