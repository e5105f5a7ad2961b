#pragma once
// ShipRoute: sails a ship round a route of points the scene sets, over and over: it steers its
// heading towards the next point at a limited turn rate, moves ahead at a steady speed and leans
// a little into its turns. Only the horizontal position and the heading and roll are its own;
// the height is left to the ship's float.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ShipRoute : public dw::Component {
public:
    /// The route in world space, sailed in order and then again from the first (heights unused).
    std::vector<dw::Vec3> points;
    /// Units per second.
    float speed = 3.0f;
    /// Degrees of heading per second at most.
    float turnRate = 20.0f;
    /// A point is reached within this distance (or within the ship's turning circle, which it
    /// could otherwise circle for ever).
    float reachRadius = 6.0f;
    /// Roll, in degrees, when turning at the full rate.
    float lean = 5.0f;
    /// The point sailed for.
    int next = 0;

    void update() override;

private:
    float roll_ = 0.0f;
};
