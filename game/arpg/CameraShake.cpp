#include "game/arpg/CameraShake.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"

void CameraShake::shake(float amplitude, float seconds) {
    if (!(amplitude > 0.0f) || !(seconds > 0.0f)) return;
    if (isShaking() && amplitude_ * (left_ / duration_) > amplitude) return;
    amplitude_ = amplitude;
    duration_ = left_ = seconds;
}

void CameraShake::lateUpdate() {
    dw::Transform& t = transform();
    // Unmoved since the last shake: take that shake off first.
    dw::Vec3 place = t.position();
    if (place == shakenAt_) place -= applied_;
    applied_ = dw::Vec3(0.0f);
    if (!isShaking()) {
        shakenAt_ = place;
        if (place != t.position()) t.setPosition(place);
        return;
    }
    const float dt = time().unscaledDeltaTime();
    left_ = std::max(0.0f, left_ - dt);
    clock_ += dt;
    const float strength = amplitude_ * (left_ / duration_);
    // Two waves of unrelated speeds across the view: a jolt, not a sway.
    applied_ = t.right() * (std::sin(clock_ * 53.0f) * strength) +
               t.up() * (std::sin(clock_ * 71.0f + 1.3f) * strength * 0.7f);
    shakenAt_ = place + applied_;
    t.setPosition(shakenAt_);
}

DW_COMPONENT(CameraShake) {}
