#pragma once
// DestroyObjectC: removes its object `duration` seconds of game time after it starts (an effect
// that clears itself away).

#include "engine/core/Component.h"

class DestroyObjectC : public dw::Component {
public:
    /// Lifetime of the object, seconds.
    float duration = 1.5f;

    void start() override;
};
