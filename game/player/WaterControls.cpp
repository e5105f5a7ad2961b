/*
 * Times how long the creature has been out of water and shows or hides the controls by comparing
 * that with linger.
 */
#include "game/player/WaterControls.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/SharedFlags.h"

DW_COMPONENT(WaterControls) {
    c.field("controls", &WaterControls::controls).field("linger", &WaterControls::linger);
}

void WaterControls::update() {
    // Starts at zero, so controls also show briefly in a scene begun on land.
    outOfWater_ = AttackTriggerFlags::stayWater ? 0.0f : outOfWater_ + time().deltaTime();
    const bool shown = outOfWater_ <= linger;
    for (const auto& c : controls) {
        if (c && c->activeSelf() != shown) c->setActive(shown);
    }
}
