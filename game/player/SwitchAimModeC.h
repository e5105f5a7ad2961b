#pragma once
// SwitchAimModeC: switches the creature's aim between the orbit camera's aim and the ray-cast
// aim with the P key (and the on-screen aim button, which calls SwitchMode). The ray-cast aim
// moves the orbit camera's pivot over the creature's shoulder, lower, and turns the body with
// the camera; the camera's aim puts the pivot back on the creature.

#include "engine/core/Component.h"

class SwitchAimModeC : public dw::Component {
public:
    /// Orbit camera pivot height in the camera's aim.
    float targetHeightNormal = 1.6f;
    /// Orbit camera pivot height in the ray-cast aim.
    float targetHeightRayCast = 1.2f;

    void update() override;
    /// Switches the attack controller's aim mode and moves the orbit camera to match.
    void SwitchMode();
};
