// The shared flags and the tallies go back to their start values, alone or with every folder's
// statics.

#include "game/common/SharedFlags.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/common/MissionTallies.h"
#include "game/common/StaticsReset.h"

namespace {

TEST(SharedFlags, ResetLowersBothFlagsAndResetAllAlsoClearsTheTallies) {
    StatusFlags::Power = true;
    AttackTriggerFlags::stayWater = true;
    // Called alone first, to show that it lowers both flags without help from resetAll.
    resetSharedFlags();
    EXPECT_FALSE(StatusFlags::Power);
    EXPECT_FALSE(AttackTriggerFlags::stayWater);

    // Both flags are raised again because the first reset left them false; otherwise the checks
    // below would pass even if resetAll did nothing to them.
    StatusFlags::Power = true;
    AttackTriggerFlags::stayWater = true;
    MissionTallies::shark = 4;
    MissionTallies::Isdead = true;
    MissionTallies::playerdead = true;
    StaticsReset::resetAll();
    EXPECT_FALSE(StatusFlags::Power);
    EXPECT_FALSE(AttackTriggerFlags::stayWater);
    EXPECT_EQ(MissionTallies::shark, 0);
    EXPECT_FALSE(MissionTallies::Isdead);
    EXPECT_FALSE(MissionTallies::playerdead);

    // resetAll goes by subsystem, so both must be listed under these exact names; find gives end()
    // for a missing one.
    const auto names = StaticsReset::subsystems();
    EXPECT_NE(std::find(names.begin(), names.end(), "shared flags"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "mission tallies"), names.end());
}

}  // namespace
