#pragma once
// HitStop: the blink in which the game all but stops as a blow lands: the time scale drops to
// `scale` for a few hundredths of a second of real time, then comes back to 1. It starts only
// from normal play (time scale 1): in slow motion (the finisher) or a pause it does nothing, and
// whatever sets the time scale while it holds (a window opening, the finisher) keeps its value.
// One sits on the main camera; blows find it there.

#include "engine/core/Component.h"

class HitStop : public dw::Component {
public:
    /// The time scale while it holds.
    float scale = 0.05f;

    /// Holds the game for `seconds` of real time (a longer hold wins over a shorter one).
    void hold(float seconds);
    [[nodiscard]] bool isHolding() const noexcept { return left_ > 0.0f; }

    void update() override;
    void onDisable() override;

private:
    void release();

    float left_ = 0.0f;
    long long heldAt_ = -1;  // the frame the hold began, which it does not count
};
