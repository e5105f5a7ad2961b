/*
 * Clears AttackTriggerC::stayWater, a static that outlives the creature that set it.
 */
#include "game/player/PlayerStatics.h"

#include "game/combat/AttackTriggerC.h"
#include "game/common/StaticsReset.h"

void resetPlayerStatics() {
    AttackTriggerC::stayWater = false;
}

namespace {
const StaticsResetRegistrar kReset("player", &resetPlayerStatics);
}
