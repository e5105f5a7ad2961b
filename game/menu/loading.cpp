/*
 * Leaves for scene 2 as soon as its own scene starts.
 */
#include "game/menu/loading.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

DW_COMPONENT(loading) {}

void loading::start() {
    runtime().loadScene(kMissionScene);
}
