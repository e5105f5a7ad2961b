#include "game/arpg/MinimapCameraC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

void MinimapCameraC::lateUpdate() {
    dw::Transform* followed = target.get();
    if (!followed) return;
    const dw::Vec3 p = followed->position();
    // Pitch +90 looks straight down; yaw 0 keeps +Z at the top of the map.
    transform().setPositionAndRotation({p.x, p.y + height, p.z},
                                       dw::eulerToQuat({90.0f, 0.0f, 0.0f}));
}

DW_COMPONENT(MinimapCameraC) {
    c.field("target", &MinimapCameraC::target).field("height", &MinimapCameraC::height);
}
