/*
 * Compares the runtime's count of failed scene loads with the count last seen, and answers a
 * change by ending the run or by returning to scene 0.
 */
#include "app/automation/SceneLoadGuard.h"

#include "app/automation/SceneLoadNotice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

constexpr int kMainMenuScene = 0;

}  // namespace

// The current count is stored before the handler is registered, so earlier failures do not trigger
// it.
SceneLoadGuard::SceneLoadGuard(Runtime& runtime, Mode mode)
    : runtime_(runtime),
      mode_(mode),
      failuresSeen_(runtime.failedSceneLoads()),
      handler_(runtime.addPhaseHandler(phase::kSceneLoadCheck, [this] { check(); })) {}

void SceneLoadGuard::check() {
    if (runtime_.failedSceneLoads() == failuresSeen_) {
        // The main menu this guard asked for has loaded.
        if (returningToMenu_ && runtime_.currentSceneIndex() == kMainMenuScene)
            returningToMenu_ = false;
        return;
    }
    // Updated before acting, so the same failure is not handled again on the next check.
    failuresSeen_ = runtime_.failedSceneLoads();
    errors_.push_back(runtime_.lastSceneError());
    if (mode_ == Mode::EndTheRun) {
        Log::error("A scene failed to load while the game ran; the run ends with exit code 1");
        runtime_.quit();
        return;
    }
    // Still set when the load of scene 0 has not succeeded; quitting here prevents an endless
    // round of failed loads.
    if (returningToMenu_) {
        Log::error("The main menu could not be loaded after a failed scene load; the game ends");
        runtime_.quit();
        return;
    }
    Log::info("A scene failed to load; back to the main menu");
    // The notice is kept across loads, so it can be created before the menu is requested.
    SceneLoadNotice::show(runtime_);
    runtime_.loadScene(kMainMenuScene);
    returningToMenu_ = true;
}

}  // namespace dw
