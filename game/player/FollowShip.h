#pragma once
// FollowShip: the ship's chase camera. After every frame update it places its object behind and
// above the target, with the height and the heading damped, and looks at the target. The height
// above and the distance behind the target are one pair of values for the whole game, driven by
// the ship controller every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Transform;
}

class FollowShip : public dw::Component {
public:
    /// Horizontal distance behind the target.
    static float distance;
    /// Height above the target.
    static float height;
    static constexpr float kStartDistance = 10.0f;
    static constexpr float kStartHeight = 14.0f;
    /// Puts the shared height and distance back to their start values (registered with
    /// StaticsReset as "chase camera").
    static void resetStatics();

    /// What the camera follows; without it the camera stays where it is.
    dw::Ref<dw::Transform> target;
    /// Rate of the height smoothing, per second.
    float heightDamping = 2.0f;
    /// Rate of the heading smoothing, per second.
    float rotationDamping = 3.0f;

    void lateUpdate() override;
};
