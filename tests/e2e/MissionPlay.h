#pragma once
// A mission played from a saved game: a player who has won every mission before it starts the
// game on the main menu, presses play, and plays the mission by the events added here; the report
// shows how it stands when the run ends.
//
//   MissionPlay mission(3);                        // "Level" 3 stored: mission 3
//   mission.sink(30, "Ship0", "ShipSpot0");        // its ship rammed twice
//   Report won = mission.play(mission.lastFrame() + MissionPlay::kSuccessFrames);
//
// Objects are named, never placed: the creature is carried to an object by its name, wherever the
// scene puts it.

#include <string>
#include <utility>
#include <vector>

#include "DeepwakeRun.h"

namespace e2e {

class MissionPlay {
public:
    /// The play button's click; the loading scene starts in the next frame and the mission scene
    /// in the one after.
    static constexpr long kPlay = 3;
    /// The first frame of the mission.
    static constexpr long kStart = kPlay + 2;
    /// From the frame of the take that meets the goal to a frame with the success window open:
    /// the three-second wait (180 frames) and a margin.
    static constexpr long kSuccessFrames = 200;

    /// A saved game at `level` (with any further stored ints) on a fresh data folder.
    explicit MissionPlay(int level, const std::vector<std::pair<std::string, int>>& saved = {});

    /// Adds an event of the script.
    MissionPlay& at(long frame, Json action);
    /// Takes the object (a diamond, a person, a fish) by carrying the creature onto it.
    MissionPlay& take(long frame, const std::string& object);
    /// One ramming of the ship: the creature carried from the spot off its side into it and back
    /// (frames `frame` to `frame` + 20).
    MissionPlay& ram(long frame, const std::string& ship, const std::string& spot);
    /// Sinks the ship: two rammings, the second in frame `frame` + 40.
    MissionPlay& sink(long frame, const std::string& ship, const std::string& spot);

    /// The frame of the last event added.
    [[nodiscard]] long lastFrame() const noexcept { return lastFrame_; }
    /// Launches the game for `frames` frames with the events so far.
    Report play(long frames, std::vector<std::string> extraArgs = {});
    [[nodiscard]] DeepwakeRun& run() noexcept { return run_; }

private:
    DeepwakeRun run_;
    std::vector<ScriptEvent> script_;
    long lastFrame_ = kPlay;
};

}  // namespace e2e
