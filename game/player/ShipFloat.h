#pragma once
// ShipFloat: keeps a ship (or anything afloat) on the water surface, which swells gently up and
// down. A dynamic rigid body on the object is held there by buoyancy, a spring towards the
// surface with damping, so thrust, turns and knocks still play on it; an object without one (a
// ship sailed along a route, a buoy) is set on the surface every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Rigidbody;
}

class ShipFloat : public dw::Component {
public:
    /// Height of the still water surface.
    float waterLevel = 0.0f;
    /// Height of the object's origin above the surface when afloat (below: negative).
    float draft = 0.0f;
    /// Half the rise and fall of the swell.
    float swellHeight = 0.12f;
    /// Seconds of one rise and fall.
    float swellPeriod = 4.0f;
    /// How hard the water pushes a body back towards the surface, per second squared per unit.
    float stiffness = 8.0f;
    /// Damping of a body's bobbing, per second.
    float damping = 3.0f;
    /// The water takes every spin of a body but about the vertical (knocks do not tip it over;
    /// its lean and trim are the ship controller's to set).
    bool keepUpright = true;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// Where the object's origin floats at game time `seconds`.
    [[nodiscard]] float floatHeight(float seconds) const;

private:
    /// The dynamic body the water holds up, if the object has one.
    [[nodiscard]] dw::Rigidbody* floatingBody() const;

    dw::Ref<dw::Rigidbody> body_;
    float phase_ = 0.0f;  // from where it starts, so neighbours do not bob in step
};
