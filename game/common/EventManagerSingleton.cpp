/*
 * Does the bookkeeping around the static events: it registers the component type, hands the reset
 * to StaticsReset and adds a report section that turns the raised counts into a JSON object keyed
 * by event name. The registrations run during static initialisation, while the counts are read
 * from the events each time the section is built. raisedCounts and resetEvents each list the
 * events by hand, so a new event has to be added to both.
 */
#include "game/common/EventManagerSingleton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/ReportSections.h"
#include "game/common/StaticsReset.h"

DW_COMPONENT(EventManagerSingleton) {}

namespace {

const StaticsResetRegistrar kReset("event hub", &EventManagerSingleton::resetEvents);

// The automation report counts each event raised in the run.
const bool kEventsSection = [] {
    dw::ReportSections::add("events", [](dw::Runtime&) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [name, count] : EventManagerSingleton::raisedCounts()) out[name] = count;
        return out;
    });
    return true;
}();

}  // namespace

std::vector<std::pair<const char*, std::int64_t>> EventManagerSingleton::raisedCounts() {
    return {{"OnGameStarted", OnGameStarted.invokeCount()},
            {"OnGameExited", OnGameExited.invokeCount()},
            {"OnMainMenuStart", OnMainMenuStart.invokeCount()},
            {"OnAnyLevelStarted", OnAnyLevelStarted.invokeCount()},
            {"OnLevelStarted", OnLevelStarted.invokeCount()},
            {"OnAnyLevelCompleted", OnAnyLevelCompleted.invokeCount()},
            {"OnLevelCompleted", OnLevelCompleted.invokeCount()},
            {"OnLevelWon", OnLevelWon.invokeCount()},
            {"OnLevelLose", OnLevelLose.invokeCount()},
            {"OnTutorialStarted", OnTutorialStarted.invokeCount()},
            {"OnTutorialCompleted", OnTutorialCompleted.invokeCount()},
            {"OnAdShown", OnAdShown.invokeCount()},
            {"OnRewardedAdShown", OnRewardedAdShown.invokeCount()},
            {"OnRewardedAdAvailable", OnRewardedAdAvailable.invokeCount()},
            {"OnRewardedAdCompletelyWatched", OnRewardedAdCompletelyWatched.invokeCount()}};
}

void EventManagerSingleton::resetEvents() {
    // This list holds pointers to dw::Event<>, which only the thirteen events without an argument
    // fit; the two that carry an int are reset on their own below.
    for (dw::Event<>* e :
         {&OnGameStarted, &OnGameExited, &OnMainMenuStart, &OnAnyLevelStarted, &OnAnyLevelCompleted,
          &OnLevelWon, &OnLevelLose, &OnTutorialStarted, &OnTutorialCompleted, &OnAdShown,
          &OnRewardedAdShown, &OnRewardedAdAvailable, &OnRewardedAdCompletelyWatched}) {
        e->reset();
    }
    OnLevelStarted.reset();
    OnLevelCompleted.reset();
}
