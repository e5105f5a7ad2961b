/*
 * Pointer events flip a shared flag, and update() fills the gauge while it is set; a full gauge
 * raises eatgameplay::end, which the meal's component acts on.
 */
#include "game/mission/eat.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/mission/eatgameplay.h"

bool eat::press = false;

void eat::onPointerDown(const dw::PointerEvent&) {
    press = !press;
}

void eat::onPointerUp(const dw::PointerEvent&) {
    press = !press;
}

void eat::update() {
    if (!press || !im) return;
    im->fillAmount += kFillPerFrame;
    if (im->fillAmount > kFull) {
        eatgameplay::end = true;
        press = !press;
        im->fillAmount = 0.0f;
    }
}

DW_COMPONENT(eat) {
    c.field("im", &eat::im);
}
