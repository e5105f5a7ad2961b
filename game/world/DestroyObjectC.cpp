/*
 * Schedules the removal once, at start, so changing duration later has no effect.
 */
#include "game/world/DestroyObjectC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

void DestroyObjectC::start() {
    runtime().destroy(object(), duration);
}

DW_COMPONENT(DestroyObjectC) {
    c.field("duration", &DestroyObjectC::duration);
}
