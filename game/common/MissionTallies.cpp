/*
 * Defines the mission's static counters and flags and registers their common reset with
 * StaticsReset. A tally added here must also be added to resetTallies, or it carries over into the
 * next run.
 */
#include "game/common/MissionTallies.h"

#include "game/common/StaticsReset.h"

int MissionTallies::human = 0;
int MissionTallies::shark = 0;
int MissionTallies::dolphin = 0;
int MissionTallies::mermaid = 0;
int MissionTallies::fish = 0;
int MissionTallies::ship = 0;
int MissionTallies::diamond = 0;
bool MissionTallies::Isdead = false;
bool MissionTallies::playerdead = false;

void MissionTallies::resetTallies() {
    human = shark = dolphin = mermaid = fish = ship = diamond = 0;
    Isdead = false;
    playerdead = false;
}

namespace {
const StaticsResetRegistrar kResetTallies("mission tallies", &MissionTallies::resetTallies);
}
