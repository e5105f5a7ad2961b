/*
 * At start, hands expGain to the status on the player object itself; without a player or a status
 * on it, nothing is granted.
 */
#include "game/combat/GainEXPC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"

void GainEXPC::start() {
    if (!player) player = runtime().findWithTag(tags::kPlayer);
    if (!player) return;
    if (StatusC* status = player->getComponent<StatusC>()) status->gainEXP(expGain);
}

DW_COMPONENT(GainEXPC) {
    c.field("expGain", &GainEXPC::expGain).field("player", &GainEXPC::player);
}
