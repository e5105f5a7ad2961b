/*
 * Scales the three rates by the frame time and applies them as a single turn, so with the default
 * rates a 0.2 second frame adds 1 degree about y.
 */
#include "game/world/RotateObjectC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotateObjectC::update() {
    transform().rotate(dw::Vec3(rotateX, rotateY, rotateZ) * time().deltaTime());
}

DW_COMPONENT(RotateObjectC) {
    c.field("rotateX", &RotateObjectC::rotateX)
        .field("rotateY", &RotateObjectC::rotateY)
        .field("rotateZ", &RotateObjectC::rotateZ);
}
