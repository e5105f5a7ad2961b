/*
 * Passes the scene name carried by a button message to the runtime's loader.
 */
#include "game/menu/SceneSwitch.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

DW_COMPONENT(SceneSwitch) {
    c.message("LoadScene", &SceneSwitch::LoadScene);
}

void SceneSwitch::LoadScene(std::string name) {
    runtime().loadScene(name);
}
