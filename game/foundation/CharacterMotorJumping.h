#pragma once
// CharacterMotorJumping: jump settings and the state of the current jump.

#include "engine/core/Math.h"

struct CharacterMotorJumping {
    bool enabled = true;
    /// Height reached by a tap of the jump button.
    float baseHeight = 1.0f;
    /// Further height reached while the button stays held.
    float extraHeight = 4.1f;
    /// How far the jump leans from straight up towards the ground normal (0..1), on walkable
    /// ground and on ground too steep to walk.
    float perpAmount = 0.0f;
    float steepPerpAmount = 0.5f;

    /// A jump is in progress (cleared on landing).
    bool jumping = false;
    /// The button has been held without a break since the jump started.
    bool holdingJumpButton = false;
    /// Game time at which the current jump started.
    float lastStartTime = 0.0f;
    /// Game time at which the held button was first seen; -100 when not armed.
    float lastButtonDownTime = -100.0f;
    /// Direction of the current jump.
    dw::Vec3 jumpDir{0.0f, 1.0f, 0.0f};
};
