/*
 * Steers a ship along a closed loop of points, one step per frame. Each update picks the point to
 * sail for, turns the heading by a limited amount, derives the roll from that turn, then moves
 * along the new heading. Only next and roll_ carry over between frames; position and heading are
 * read back from the transform.
 */
#include "game/player/ShipRoute.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DW_COMPONENT(ShipRoute) {
    c.field("points", &ShipRoute::points)
        .field("speed", &ShipRoute::speed)
        .field("turnRate", &ShipRoute::turnRate)
        .field("reachRadius", &ShipRoute::reachRadius)
        .field("lean", &ShipRoute::lean)
        .field("next", &ShipRoute::next);
}

void ShipRoute::update() {
    const float dt = time().deltaTime();
    if (points.empty() || dt <= 0.0f) return;
    const int count = static_cast<int>(points.size());
    // next can be set from the scene, so an index outside the route restarts at the first point.
    if (next < 0 || next >= count) next = 0;

    dw::Transform& t = transform();
    dw::Vec3 position = t.position();
    const float rate = std::max(turnRate, 0.0f);
    const float turningRadius = rate > 0.0f ? speed / glm::radians(rate) : 0.0f;
    // With the defaults, 3 units/s at 20 degrees/s gives a turning radius of about 8.6, so the
    // reach becomes about 9.5 instead of 6.
    const float reach = std::max(reachRadius, 1.1f * turningRadius);
    dw::Vec2 toPoint{points[next].x - position.x, points[next].z - position.z};
    if (glm::length(toPoint) < reach) {
        next = (next + 1) % count;
        toPoint = {points[next].x - position.x, points[next].z - position.z};
    }

    const dw::Vec3 euler = t.eulerAngles();
    float heading = euler.y;
    float turn = 0.0f;
    // On top of the point there is no direction to take, so the heading is kept.
    if (glm::length(toPoint) > 1e-4f) {
        // x before z makes heading 0 point along +z and 90 along +x, matching the sine and cosine
        // of the move below.
        const float wanted = glm::degrees(std::atan2(toPoint.x, toPoint.y));
        turn = std::clamp(dw::deltaAngle(heading, wanted), -rate * dt, rate * dt);
        heading += turn;
    }
    // Heeled outward in a turn, by as much as the share of the full turn rate used.
    const float share = rate > 0.0f ? turn / (rate * dt) : 0.0f;
    // The roll changes by at most lean degrees per second, so going from level to full heel takes
    // one second.
    roll_ = dw::moveTowards(roll_, lean * share, lean * dt);

    const float radians = glm::radians(heading);
    position.x += std::sin(radians) * speed * dt;
    position.z += std::cos(radians) * speed * dt;
    t.setPositionAndRotation(position, dw::eulerToQuat({0.0f, heading, roll_}));
}
