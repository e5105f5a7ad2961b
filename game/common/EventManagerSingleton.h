#pragma once
// EventManagerSingleton: the game-wide notifications, one static event each, for whoever wants
// to listen (analytics, achievements, a tutorial). The events exist from the start of the
// program; the component itself is the persistent instance a scene may carry.
//
// Who raises what:
//   OnGameStarted, OnGameExited           the executable, after the first scene is loaded and
//                                         when the game quits
//   OnMainMenuStart                       the main menu, when it starts
//   OnAnyLevelStarted, OnLevelStarted     the mission controller, when a mission starts
//   OnAnyLevelCompleted, OnLevelCompleted, OnLevelWon
//                                         the mission controller, when the success window opens
//   OnLevelLose                           the mission controller, when the fail window opens
//   OnAdShown, OnRewardedAdShown, OnRewardedAdAvailable, OnRewardedAdCompletelyWatched
//                                         the ad layer
//   OnTutorialStarted, OnTutorialCompleted  nothing yet: the game has no tutorial
//
// The automation report's `events` section counts each event raised in the run.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/common/StageEvents.h"
#include "game/common/StageSingletonPersistent.h"

class EventManagerSingleton : public StageSingletonPersistent<EventManagerSingleton> {
public:
    static inline dw::Event<> OnGameStarted;
    static inline dw::Event<> OnGameExited;
    static inline dw::Event<> OnMainMenuStart;
    static inline dw::Event<> OnAnyLevelStarted;
    /// Carries the mission's number, 1 to 12.
    static inline StageEventInt OnLevelStarted;
    static inline dw::Event<> OnAnyLevelCompleted;
    /// Carries the mission's number, 1 to 12.
    static inline StageEventInt OnLevelCompleted;
    static inline dw::Event<> OnLevelWon;
    static inline dw::Event<> OnLevelLose;
    static inline dw::Event<> OnTutorialStarted;
    static inline dw::Event<> OnTutorialCompleted;
    static inline dw::Event<> OnAdShown;
    static inline dw::Event<> OnRewardedAdShown;
    static inline dw::Event<> OnRewardedAdAvailable;
    static inline dw::Event<> OnRewardedAdCompletelyWatched;

    /// Each event's name and how often it was raised, in the order above.
    [[nodiscard]] static std::vector<std::pair<const char*, std::int64_t>> raisedCounts();
    /// Every event without listeners and with a count of 0 (a fresh run; tests).
    static void resetEvents();
};
