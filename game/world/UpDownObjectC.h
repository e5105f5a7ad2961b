#pragma once
// UpDownObjectC: moves its object back and forth along its own axes, reversing every `duration`
// seconds (a bobbing buoy, swaying weed). The frame that reverses adds no time, so each leg lasts
// a little more than `duration`.

#include "engine/core/Component.h"

class UpDownObjectC : public dw::Component {
public:
    /// Velocity along the own axes, units per second; the signs flip at each reversal.
    float moveX = 0.0f;
    float moveY = 5.0f;
    float moveZ = 0.0f;
    /// Seconds since the last reversal.
    float wait = 0.0f;
    /// Seconds between reversals.
    float duration = 1.0f;

    void update() override;
};
