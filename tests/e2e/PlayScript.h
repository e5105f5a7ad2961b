#pragma once
// What the whole-game runs' scripts share: the frame on which they press the main menu's play,
// and where a player's fingers go, in pixels of the 1280 x 720 screen the runs use.

#include <string>
#include <vector>

#include "DeepwakeRun.h"

namespace e2e {

/// The frame on which a run presses the main menu's play.
inline constexpr long kPlay = 3;

/// Centres of the stick (90 pixels of travel at full deflection) and of the buttons, and a free
/// spot of the drag pad (anywhere off the stick and the buttons).
inline constexpr double kStickX = 160, kStickY = 560, kStickTravel = 90;
inline constexpr double kPadX = 900, kPadY = 200;
inline constexpr double kBiteX = 1154, kBiteY = 594;
inline constexpr double kSprintX = 990, kSprintY = 632;
inline constexpr double kFinisherX = 979, kFinisherY = 479;

/// The frame of the first teleport in the sandbox runs.
inline constexpr long kSandboxMoved = 5;

/// A run of the sandbox scene on a fresh data folder.
inline Report playSandbox(const std::vector<ScriptEvent>& events, long frames) {
    DeepwakeRun run;
    return run.play(events, frames, {"--scene", "sandbox"});
}

}  // namespace e2e
