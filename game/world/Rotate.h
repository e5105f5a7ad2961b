#pragma once
// Rotate: spins its object about its own up axis. Only the y rate turns it; the x and z rates
// are kept for the scene files that set them and have no effect.

#include "engine/core/Component.h"

class Rotate : public dw::Component {
public:
    float angleXPerSecond = 0.0f;  // not applied
    /// Degrees per second about the own up axis.
    float angleYPerSecond = 0.0f;
    float angleZPerSecond = 140.0f;  // not applied

    void update() override;
};
