#pragma once
// SceneLoadGuard: what the game does when a scene fails to load while it runs (its file, or a
// template it uses, has errors; the current scene then stays). A headless run ends at the end of
// that frame: the error goes to the log and the report, and the run's exit code is 1, so a test
// or a script sees it. In a window the player reads a short message (SceneLoadNotice) and is
// taken back to the main menu; if the main menu itself cannot be loaded the game ends.
//
//   dw::SceneLoadGuard guard(runtime, dw::SceneLoadGuard::Mode::EndTheRun);
//   int status = app.run(runtime);
//   if (guard.failed()) status = 1;

#include <string>
#include <vector>

#include "engine/core/PhaseHandle.h"

namespace dw {

class Runtime;

class SceneLoadGuard {
public:
    enum class Mode {
        EndTheRun,      // headless: stop with the error
        BackToTheMenu,  // in a window: tell the player, load scene 0
    };

    /// Watches the scene loads from now on (a load that failed before is not counted).
    SceneLoadGuard(Runtime& runtime, Mode mode);
    SceneLoadGuard(const SceneLoadGuard&) = delete;
    SceneLoadGuard& operator=(const SceneLoadGuard&) = delete;

    /// A scene failed to load while the game ran.
    [[nodiscard]] bool failed() const noexcept { return !errors_.empty(); }
    /// Why, one entry per failed load.
    [[nodiscard]] const std::vector<std::string>& errors() const noexcept { return errors_; }

private:
    void check();

    Runtime& runtime_;
    Mode mode_;
    int failuresSeen_ = 0;
    bool returningToMenu_ = false;
    std::vector<std::string> errors_;
    PhaseHandle handler_;  // last: it calls check, which uses everything above
};

}  // namespace dw
