#pragma once
// AIfriendC: the least of a companion's brain. It follows its `master` and stays `distance`
// away, walking with its character controller (or its transform when it has none), faces where
// it walks and, once there, turns to face the way the master faces. Disabled, it does nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {
class CharacterController;
}

class AIfriendC : public dw::Component {
public:
    /// Whom the companion follows (set by the summoning skill).
    dw::Ref<dw::Transform> master;
    /// How far from the master it stops, level distance.
    float distance = 3.0f;
    /// Walking speed, units per second.
    float speed = 5.0f;
    /// Degrees per second it turns by.
    float turnSpeed = 360.0f;

    void start() override;
    void update() override;

private:
    void turnTowards(dw::Quat heading, float dt);

    dw::CharacterController* controller_ = nullptr;
};
