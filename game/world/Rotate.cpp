/*
 * Turns the object a little each frame by rate times frame time, so the speed does not depend on
 * the frame rate: at 90 degrees per second a 0.1 second frame turns 9 degrees.
 */
#include "game/world/Rotate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotate::update() {
    transform().rotate({0.0f, angleYPerSecond * time().deltaTime(), 0.0f});
}

DW_COMPONENT(Rotate) {
    c.field("angleXPerSecond", &Rotate::angleXPerSecond)
        .field("angleYPerSecond", &Rotate::angleYPerSecond)
        .field("angleZPerSecond", &Rotate::angleZPerSecond);
}
