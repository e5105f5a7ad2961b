/*
 * Clears the shared finisher flag, by direct call or through the registered reset.
 */
#include "game/combat/CombatStatics.h"

#include "game/combat/StatusC.h"
#include "game/common/StaticsReset.h"

void resetCombatStatics() {
    StatusC::Power = false;
}

namespace {
const StaticsResetRegistrar kReset("combat", &resetCombatStatics);
}
