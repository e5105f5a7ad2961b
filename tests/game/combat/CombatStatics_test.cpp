// The combat statics go back to their start values, alone or with every subsystem's.

#include <algorithm>

#include "CombatScene.h"
#include "game/common/StaticsReset.h"

namespace {

using Statics = CombatScene;

TEST_F(Statics, ResetLowersTheFinisherAndClearsTheTallies) {
    StatusC::Power = true;
    resetCombatStatics();
    EXPECT_FALSE(StatusC::Power);

    // Raised again because the first reset lowered it. Every value here is moved off its start
    // value, or the checks after the reset would prove nothing.
    StatusC::Power = true;
    gameplay::shark = 4;
    gameplay::Isdead = true;
    gameplay::playerdead = true;
    StaticsReset::resetAll();
    EXPECT_FALSE(StatusC::Power);
    EXPECT_EQ(gameplay::shark, 0);
    EXPECT_FALSE(gameplay::Isdead);
    EXPECT_FALSE(gameplay::playerdead);

    // Only the presence of these two names is checked, so other subsystems may register in any
    // number and order.
    const auto names = StaticsReset::subsystems();
    EXPECT_NE(std::find(names.begin(), names.end(), "combat"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "mission tallies"), names.end());
}

}  // namespace
