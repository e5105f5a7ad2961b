/*
 * Flips a shared drink flag on press and release, and fills the gauge while it is set.
 */
#include "game/mission/water.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

bool water::drinkWater = false;

void water::onPointerDown(const dw::PointerEvent&) {
    drinkWater = !drinkWater;
}

void water::onPointerUp(const dw::PointerEvent&) {
    drinkWater = !drinkWater;
}

void water::update() {
    // Letting go early keeps the fill, so the next press goes on from there.
    if (!drinkWater || !im) return;
    im->fillAmount += kFillPerFrame;
    if (im->fillAmount > kFull) {
        drinkWater = !drinkWater;
        object().setActive(false);
        im->fillAmount = 0.0f;
    }
}

DW_COMPONENT(water) {
    c.field("im", &water::im);
}
