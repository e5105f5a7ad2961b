#pragma once
// MissionGoals: the goal of each of the twelve missions, as counts of things taken (the mission
// tallies). The mission controller tests them; the HUD's progress counter shows them, so there is
// one table for all.

#include <span>
#include <string_view>

struct GoalCondition {
    /// The tally counted (one of the MissionTallies counters).
    const int* tally;
    /// Equal to the count; otherwise at least the count.
    bool exactly;
    int count;

    [[nodiscard]] bool met() const { return exactly ? *tally == count : *tally >= count; }
};

class MissionGoals {
public:
    /// The conditions of the mission (1 to 12), all of which must hold; empty for any other.
    [[nodiscard]] static std::span<const GoalCondition> of(int mission);
    /// What a tally counts, for the player ("Ships"); empty for anything else.
    [[nodiscard]] static std::string_view labelOf(const int* tally);
};
