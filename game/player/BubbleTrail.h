#pragma once
// BubbleTrail: air bubbles streaming off the creature while it swims fast through water (a
// sprint, a dodge roll, a lunge): a copy of `bubble` every `interval` seconds of game time at a
// point behind it, spread round that point, for as long as it is in water and faster than
// `minSpeed`. The bubble template rises and goes by itself (EffectLifetimeC). The spread follows
// a fixed spiral rather than the game's random numbers, which stay the fights' own.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

class BubbleTrail : public dw::Component {
public:
    dw::TemplateRef bubble;
    /// Metres per second above which bubbles stream (walking is 6, sprinting 12).
    float minSpeed = 8.0f;
    /// Game seconds between two bubbles.
    float interval = 0.05f;
    /// Where they leave from, in the creature's own space (behind its back).
    dw::Vec3 offset{0.0f, 1.3f, -1.2f};
    /// Radius of the spread round that point, metres.
    float spread = 0.45f;

    void start() override;
    void update() override;

    /// The speed measured over the last frame, metres per second.
    [[nodiscard]] float speed() const noexcept { return speed_; }

private:
    dw::Vec3 last_{0.0f};
    float speed_ = 0.0f;
    float due_ = 0.0f;  // game seconds until the next bubble
    int made_ = 0;
};
