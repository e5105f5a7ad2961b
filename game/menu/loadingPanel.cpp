/*
 * Gets game time running, then queues its own object's removal after a fixed delay.
 */
#include "game/menu/loadingPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

DW_COMPONENT(loadingPanel) {}

void loadingPanel::start() {
    runtime().time().setTimeScale(1.0f);
    runtime().destroy(object(), kShownSeconds);
}
