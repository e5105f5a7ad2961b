/*
 * Moves first and tests the timer afterwards, so the frame that reverses still travels the old
 * way. With duration 1 and frames of 0.25 seconds, four frames fill the timer and the fifth flips
 * the signs, making a leg of 1.25 seconds.
 */
#include "game/world/UpDownObjectC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void UpDownObjectC::update() {
    const float dt = time().deltaTime();
    transform().translate(dw::Vec3(moveX, moveY, moveZ) * dt);
    if (wait >= duration) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0.0f;
    } else {
        wait += dt;
    }
}

DW_COMPONENT(UpDownObjectC) {
    c.field("moveX", &UpDownObjectC::moveX)
        .field("moveY", &UpDownObjectC::moveY)
        .field("moveZ", &UpDownObjectC::moveZ)
        .field("wait", &UpDownObjectC::wait)
        .field("duration", &UpDownObjectC::duration);
}
