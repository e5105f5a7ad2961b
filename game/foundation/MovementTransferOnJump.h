#pragma once
// MovementTransferOnJump: how a moving platform's motion carries over to a character that
// jumps or falls off it.

enum class MovementTransferOnJump {
    /// Nothing carries over.
    None = 0,
    /// The platform's velocity is handed to the character when it leaves.
    InitTransfer = 1,
    /// As InitTransfer, and the handed-over velocity keeps being asked for until the next landing.
    PermaTransfer = 2,
    /// The character keeps moving with its last platform even when not grounded.
    PermaLocked = 3,
};
