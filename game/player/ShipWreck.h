#pragma once
// ShipWreck: what is left of a sunk ship (or a broken raft): it lists over and sinks below the
// surface, and removes itself when its time is up.

#include "engine/core/Component.h"

class ShipWreck : public dw::Component {
public:
    /// Units per second it goes down.
    float sinkSpeed = 0.8f;
    /// Roll, in degrees, it lists to.
    float listAngle = 35.0f;
    /// Degrees per second it lists by until it reaches listAngle.
    float listSpeed = 10.0f;
    /// Seconds of game time until it removes itself.
    float lifetime = 6.0f;

    void start() override;
    void update() override;

private:
    float listed_ = 0.0f;
};
