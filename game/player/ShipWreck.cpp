/*
 * Schedules the wreck's removal once at start, then lowers and rolls it a little each frame until
 * that moment comes.
 */
#include "game/player/ShipWreck.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DW_COMPONENT(ShipWreck) {
    c.field("sinkSpeed", &ShipWreck::sinkSpeed)
        .field("listAngle", &ShipWreck::listAngle)
        .field("listSpeed", &ShipWreck::listSpeed)
        .field("lifetime", &ShipWreck::lifetime);
}

void ShipWreck::start() {
    // A negative lifetime counts as zero.
    runtime().destroy(object(), std::max(lifetime, 0.0f));
}

void ShipWreck::update() {
    const float dt = time().deltaTime();
    dw::Transform& t = transform();
    t.translate({0.0f, -sinkSpeed * dt, 0.0f}, true);
    // About its own length, from wherever it came to rest.
    const float step = std::clamp(listAngle - listed_, -listSpeed * dt, listSpeed * dt);
    // listed_ holds the roll added so far, not the object's angle, so any starting rotation works.
    // At 10 degrees per second, 35 degrees take 3.5 seconds; the last step is cut to land exactly
    // on listAngle.
    listed_ += step;
    t.rotate({0.0f, 0.0f, step});
}
