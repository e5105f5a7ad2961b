/*
 * Grows an effect from its starting size while its removal, booked once at start, runs out.
 */
#include "game/arpg/EffectLifetimeC.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

void EffectLifetimeC::start() {
    startScale_ = transform().localScale().x;
    runtime().destroy(object(), lifetime);
}

void EffectLifetimeC::update() {
    age_ += time().deltaTime();
    // A lifetime of 0 or less goes straight to the end scale instead of dividing by zero;
    // otherwise the growth is linear, so with endScale 2 an effect halfway through is 1.5 times
    // its starting size.
    const float t = lifetime > 0.0f ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
    const float s = startScale_ * (1.0f + (endScale - 1.0f) * t);
    transform().setLocalScale({s, s, s});
    if (riseSpeed != 0.0f)
        transform().setPosition(transform().position() +
                                dw::Vec3(0.0f, riseSpeed * time().deltaTime(), 0.0f));
}

DW_COMPONENT(EffectLifetimeC) {
    c.field("lifetime", &EffectLifetimeC::lifetime)
        .field("endScale", &EffectLifetimeC::endScale)
        .field("riseSpeed", &EffectLifetimeC::riseSpeed);
}
