#pragma once
// MinimapCameraC: the map view's camera. After every frame's updates it hangs `height` above its
// target, looking straight down with north (+Z) at the top of the view, so the map follows the
// target's horizontal position. The attack controller points it at the player's creature.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MinimapCameraC : public dw::Component {
public:
    /// What the map follows; nothing moves while unset.
    dw::Ref<dw::Transform> target;
    /// Height of the camera above the target.
    float height = 30.0f;

    void lateUpdate() override;
};
