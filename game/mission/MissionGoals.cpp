/*
 * Holds the missions' goals as a constant table and looks them up. A condition points at the live
 * counter instead of copying it, so met() answers for the count at the moment it is asked. of()
 * returns a view into the table, and labelOf() names a counter by its address.
 */
#include "game/mission/MissionGoals.h"

#include <vector>

#include "game/common/MissionTallies.h"

namespace {

constexpr int kMissions = 12;
using T = MissionTallies;

// Missions 1 to 3 want the tally to equal the count, not to pass it.
const std::vector<GoalCondition> kGoals[kMissions] = {
    {{&T::diamond, true, 2}},
    {{&T::human, true, 2}},
    {{&T::ship, true, 1}},
    {{&T::shark, false, 1}, {&T::fish, false, 2}},
    {{&T::shark, false, 1}},
    {{&T::dolphin, false, 1}, {&T::ship, false, 1}},
    {{&T::human, false, 3}},
    {{&T::fish, false, 3}},
    {{&T::ship, false, 2}, {&T::shark, false, 2}},
    {{&T::dolphin, false, 2}, {&T::shark, false, 2}},
    {{&T::dolphin, false, 2}, {&T::ship, false, 2}, {&T::shark, false, 2}},
    {{&T::fish, false, 2}, {&T::shark, false, 2}},
};

}  // namespace

std::span<const GoalCondition> MissionGoals::of(int mission) {
    // Missions count from 1 and the table from 0; this check keeps 0 or 13 from indexing outside
    // it.
    if (mission < 1 || mission > kMissions) return {};
    return kGoals[mission - 1];
}

std::string_view MissionGoals::labelOf(const int* tally) {
    if (tally == &T::human) return "People";
    if (tally == &T::shark) return "Sharks";
    if (tally == &T::dolphin) return "Dolphins";
    // No goal counts mermaids, but the success summary lists them.
    if (tally == &T::mermaid) return "Mermaids";
    if (tally == &T::fish) return "Fish";
    if (tally == &T::ship) return "Ships";
    if (tally == &T::diamond) return "Diamonds";
    return {};
}
