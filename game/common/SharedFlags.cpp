/*
 * Defines the two shared flags and registers one function that lowers both with StaticsReset.
 */
#include "game/common/SharedFlags.h"

#include "game/common/StaticsReset.h"

bool StatusFlags::Power = false;
bool AttackTriggerFlags::stayWater = false;

void resetSharedFlags() {
    StatusFlags::Power = false;
    AttackTriggerFlags::stayWater = false;
}

namespace {
const StaticsResetRegistrar kReset("shared flags", &resetSharedFlags);
}
