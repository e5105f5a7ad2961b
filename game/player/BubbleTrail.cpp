/*
 * Measures speed from the change in position per frame and, while it is high enough in water,
 * spawns bubbles on a timer.
 */
#include "game/player/BubbleTrail.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/common/SharedFlags.h"

namespace {

// The golden angle: successive bubbles never line up.
constexpr float kGoldenAngle = 2.39996323f;

}  // namespace

void BubbleTrail::start() {
    last_ = transform().position();
}

void BubbleTrail::update() {
    const float dt = time().deltaTime();
    const dw::Vec3 now = transform().position();
    // Leaving before the division avoids dividing by zero and keeps the last measured speed.
    if (dt <= 0.0f) return;  // paused: nothing moves, nothing streams
    speed_ = glm::length(now - last_) / dt;
    last_ = now;
    if (!bubble || !AttackTriggerFlags::stayWater || speed_ < minSpeed) {
        due_ = 0.0f;  // the first bubble comes as soon as it is fast again
        return;
    }
    due_ -= dt;
    // A long frame catches up: with interval 0.05 and due_ at -0.12, three bubbles come and due_
    // ends at 0.03.
    while (due_ <= 0.0f) {
        due_ += interval > 0.0f ? interval : dt;
        const float angle = kGoldenAngle * static_cast<float>(made_);
        // The root spreads bubbles evenly over the disc, from 0.35 of spread to all of it in eight
        // steps.
        const float radius = spread * std::sqrt(static_cast<float>(made_ % 8 + 1) / 8.0f);
        ++made_;
        const dw::Vec3 local = offset + dw::Vec3(std::cos(angle), std::sin(angle), 0.0f) * radius;
        runtime().instantiate(bubble, transform().transformPoint(local), dw::kIdentity);
    }
}

DW_COMPONENT(BubbleTrail) {
    c.field("bubble", &BubbleTrail::bubble)
        .field("minSpeed", &BubbleTrail::minSpeed)
        .field("interval", &BubbleTrail::interval)
        .field("offset", &BubbleTrail::offset)
        .field("spread", &BubbleTrail::spread);
}
