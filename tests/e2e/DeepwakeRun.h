#pragma once
// Whole-game runs for the end-to-end tests: the real `deepwake` executable, headless, on a fresh
// data folder of its own, driven by an input script, read back through its report.
//
//   DeepwakeRun run;                                  // a fresh data folder
//   Report r = run.play({{3, click("PlayButton")}}, 60);
//   EXPECT_EQ(r.sceneName(), "mission");
//
// Every play() of one DeepwakeRun is a new launch on the same data folder, as a player's next
// session would be; a test that wants a fresh game takes another DeepwakeRun, and one that starts
// further on writes a saved game first (SavedGame.h).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace e2e {

using Json = nlohmann::json;

/// One event of an input script: the frame and the action ({"click": "PlayButton"}, ...).
struct ScriptEvent {
    long frame;
    Json action;
};

inline Json click(const std::string& object) {
    return {{"click", object}};
}
inline Json teleport(const std::string& object, const std::string& to) {
    return {{"teleport", {{"object", object}, {"to", to}}}};
}
/// Fingers, in pixels of the 1280 x 720 screen.
inline Json fingerDown(int id, double x, double y) {
    return {{"finger_down", {{"id", id}, {"x", x}, {"y", y}}}};
}
inline Json fingerMove(int id, double x, double y) {
    return {{"finger_move", {{"id", id}, {"x", x}, {"y", y}}}};
}
inline Json fingerUp(int id) {
    return {{"finger_up", {{"id", id}}}};
}

/// The report a run wrote at exit, with look-ups by object path.
class Report {
public:
    Report() = default;
    explicit Report(Json json) : json_(std::move(json)) {}

    [[nodiscard]] const Json& json() const noexcept { return json_; }
    [[nodiscard]] std::string sceneName() const { return json_.value("scene_name", ""); }
    [[nodiscard]] long frames() const { return json_.value("frames", 0L); }
    [[nodiscard]] double timeScale() const { return json_.value("time_scale", -1.0); }
    /// A stored int setting; `missing` when the key is not stored.
    [[nodiscard]] long setting(const std::string& key, long missing = -1) const;
    [[nodiscard]] long tally(const std::string& name) const;
    [[nodiscard]] bool flag(const std::string& name) const;
    /// Whether the object at the path exists and is active in the hierarchy.
    [[nodiscard]] bool active(const std::string& path) const;
    [[nodiscard]] bool exists(const std::string& path) const;
    /// The world position [x, y, z] of the object at the path; empty when there is none.
    [[nodiscard]] std::vector<double> position(const std::string& path) const;
    /// The height (y) of the object at the path; NaN, which fails every comparison, and a failure
    /// of the calling test when there is none.
    [[nodiscard]] double height(const std::string& path) const;
    /// The text of an active UI text at the path; "<none>" when there is none.
    [[nodiscard]] std::string text(const std::string& path) const;
    [[nodiscard]] bool logContains(const std::string& part) const;
    /// The "status" entry of the fighting character at the path, or nullptr.
    [[nodiscard]] const Json* status(const std::string& path) const;
    /// Its health, or -1 when there is no such character.
    [[nodiscard]] long health(const std::string& path) const;
    /// Its enemy AI's state by name, or "<none>".
    [[nodiscard]] std::string followState(const std::string& path) const;

private:
    [[nodiscard]] const Json* object(const std::string& path) const;
    Json json_;
};

/// How a launch ended: its exit code (-1 if it was killed, by a signal or for running past its
/// time) and everything it printed.
struct Launch {
    int exitCode = -1;
    std::string output;
};

class DeepwakeRun {
public:
    /// Makes a fresh data folder, removed again with the run.
    DeepwakeRun();
    ~DeepwakeRun();
    DeepwakeRun(const DeepwakeRun&) = delete;
    DeepwakeRun& operator=(const DeepwakeRun&) = delete;

    /// Runs `frames` frames with the script and returns the report; a failed run (a non-zero
    /// exit, no report) fails the calling test with the game's output.
    Report play(const std::vector<ScriptEvent>& events, long frames,
                std::vector<std::string> extraArgs = {});
    /// Runs deepwake (headless unless set windowed) on the run's data folder with `args` (and the
    /// game's content folder unless they name one), and nothing else; for runs that are meant to
    /// fail. A run still going after `timeoutSeconds` (four times that in the sanitizers' builds)
    /// is killed.
    Launch launch(std::vector<std::string> args, int timeoutSeconds = 60);

    /// Later runs open a window (under xvfb-run when there is no display) instead of running
    /// headless.
    void setWindowed(bool windowed) noexcept { windowed_ = windowed; }
    /// The exit code of the last run.
    [[nodiscard]] int exitCode() const noexcept { return exitCode_; }
    [[nodiscard]] const std::filesystem::path& dataDir() const noexcept { return data_; }

private:
    Launch spawn(std::vector<std::string> args, int timeoutSeconds);

    dw::test::TempFolder dir_{"e2e"};
    std::filesystem::path data_ = dir_ / "data";
    int runs_ = 0;
    int exitCode_ = -1;
    bool windowed_ = false;
};

}  // namespace e2e
