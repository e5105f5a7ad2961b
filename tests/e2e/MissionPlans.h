#pragma once
// How a player wins each of the twelve missions: the takes its goal needs, in order, each made by
// steering the creature with the fingers (MissionPlay) after a teleport to the group. Targets are
// named by their paths in the mission scene and the teleports by the objects they go to, so the
// plans hold wherever the scene places things.

#include <optional>
#include <string>
#include <vector>

#include "MissionPlay.h"

namespace e2e {

struct MissionStep {
    enum class Kind { Swallow, Ram, Kill };
    Kind kind;
    std::string path;   // the target
    std::string carry;  // the object the creature is carried to first ("" swims from where it is);
                        // for a ramming, the spot off the ship's side
};

struct MissionPlan {
    int mission;
    std::vector<MissionStep> steps;
    /// The tallies the goal counts, each as the goal wants it met: {"diamond", 2}, ...
    std::vector<std::pair<std::string, int>> goal;
    bool exactly;  // the goal's counts are exact (missions 1 to 3)
};

/// A mission's play worked out to the success window: its script and the frame on which the
/// window is open.
struct WonPlay {
    std::vector<ScriptEvent> script;
    long shown = -1;
    long score = 0;  // what the score gained by then, bonuses of takes and of the win
};

/// The plans of missions 1 to 12, in order.
[[nodiscard]] const std::vector<MissionPlan>& missionPlans();

/// Plays the plan's steps from frame `from`; returns the first frame after the last.
long playSteps(MissionPlay& play, const MissionPlan& plan, long from);

/// A frame, at most `limit` frames after `from`, whose report shows the window at `path` open and
/// that of `within` frames before it does not (the window opened in between); -1 if none does.
long firstFrameWith(MissionPlay& play, const std::string& path, long from, long limit,
                    long within = 8);

/// Works the plan out (playSteps and firstFrameWith) on a saved game whose score is
/// `startScore`; `shown` is -1 if it was not won.
WonPlay winPlan(MissionPlay& play, const MissionPlan& plan, long startScore = 0);
/// Keeps a won play of the mission in the build's mission-plays folder, for later runs.
void keepPlay(int mission, const WonPlay& won);
/// The play kept for the mission, if any.
[[nodiscard]] std::optional<WonPlay> keptPlay(int mission);

}  // namespace e2e
