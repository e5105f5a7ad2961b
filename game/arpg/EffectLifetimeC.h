#pragma once
// EffectLifetimeC: a short-lived visual effect (a hit spark, a splash, a bubble) that swells
// (and rises, if asked) for its lifetime and then removes itself.

#include "engine/core/Component.h"

class EffectLifetimeC : public dw::Component {
public:
    /// Seconds of game time before the effect removes itself.
    float lifetime = 0.3f;
    /// Scale reached at the end, as a multiple of the starting scale.
    float endScale = 2.0f;
    /// Metres per second it rises (a bubble); 0 stays.
    float riseSpeed = 0.0f;

    void start() override;
    void update() override;

private:
    float age_ = 0.0f;
    float startScale_ = 1.0f;
};
