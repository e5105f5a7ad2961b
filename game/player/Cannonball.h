#pragma once
// Cannonball: the drop of a ship's cannonball. The blow's BulletShotC flies it straight out of
// the cannon; this pulls it down on top of that, so it arcs, and where it meets the water it
// makes a splash and is gone.

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class Cannonball : public dw::Component {
public:
    /// Downward pull, units per second squared.
    float gravity = 9.81f;
    /// Height of the water surface.
    float waterLevel = 0.0f;
    /// Made on the surface where the ball comes down.
    dw::TemplateRef splash;

    void update() override;

private:
    float fallSpeed_ = 0.0f;
    bool landed_ = false;
};
