/*
 * Adds up a fall speed each frame and lowers the ball by it until it reaches the water, then ends
 * it there.
 */
#include "game/player/Cannonball.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DW_COMPONENT(Cannonball) {
    c.field("gravity", &Cannonball::gravity)
        .field("waterLevel", &Cannonball::waterLevel)
        .field("splash", &Cannonball::splash);
}

void Cannonball::update() {
    if (landed_) return;
    const float dt = time().deltaTime();
    fallSpeed_ += gravity * dt;
    dw::Transform& t = transform();
    dw::Vec3 p = t.position();
    p.y -= fallSpeed_ * dt;
    if (p.y > waterLevel) {
        t.setPosition(p);
        return;
    }
    landed_ = true;
    // The frame's step may overshoot the surface; setting the height puts the splash exactly on
    // it.
    p.y = waterLevel;
    if (splash) runtime().instantiate(splash, p, dw::kIdentity);
    runtime().destroy(object());
}
