/*
 * Schedules the object's removal once, at start: with the default delay of 3 it goes after 4
 * seconds, and a later change of delay has no effect.
 */
#include "game/world/RespawnMonsterC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

void RespawnMonsterC::start() {
    runtime().destroy(object(), delay + 1.0f);
}

DW_COMPONENT(RespawnMonsterC) {
    c.field("delay", &RespawnMonsterC::delay);
}
