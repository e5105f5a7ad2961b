#pragma once
// PointerEvent: what a component's onPointerDown / onPointerUp hook is told about a finger (or
// the mouse, which acts as one finger) on its UI element.

#include <cstdint>

#include "engine/core/Math.h"

namespace dw {

class SceneObject;

/// The pointer id the mouse uses when it acts as a finger.
inline constexpr std::int64_t kMousePointerId = -1;

/// The pointer id of finger `n` of an input script: apart from the platform's fingers (0 and
/// up), the mouse, and the fingers the automation puts on objects (-1000 and down).
[[nodiscard]] constexpr std::int64_t scriptFingerId(int n) noexcept {
    return -100 - n;
}

struct PointerEvent {
    /// The finger's id as the platform numbers it (kMousePointerId for the mouse).
    std::int64_t pointerId = 0;
    /// Pixels from the top-left of the screen.
    Vec2 position{0.0f};
    /// Where the finger went down.
    Vec2 pressPosition{0.0f};
    /// Motion since the finger's previous event, in pixels.
    Vec2 delta{0.0f};
    /// The element that took the finger's down (the one receiving a pointer up), or null.
    SceneObject* pressedObject = nullptr;
};

}  // namespace dw
