/*
 * Two operations, callable by message name, each load a scene by fixed position.
 */
#include "game/menu/test.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

DW_COMPONENT(test) {
    c.message("Scene", &test::Scene).message("Scene1", &test::Scene1);
}

void test::Scene() {
    runtime().loadScene(0);
}

void test::Scene1() {
    runtime().loadScene(1);
}
