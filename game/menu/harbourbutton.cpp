/*
 * Exposes one button message that loads a fixed scene by name, not index.
 */
#include "game/menu/harbourbutton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

DW_COMPONENT(harbourbutton) {
    c.message("OpenHarbour", &harbourbutton::OpenHarbour);
}

void harbourbutton::OpenHarbour() {
    runtime().loadScene(kHarbourScene);
}
