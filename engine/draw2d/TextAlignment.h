#pragma once
// TextAlignment: where a text sits in its rectangle, shared by UI texts and GUI labels.

#include <cstdint>

namespace dw {

enum class TextAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0 left, 1 centre, 2 right.
[[nodiscard]] constexpr int horizontalPart(TextAlignment a) noexcept {
    return static_cast<int>(a) % 3;
}
/// 0 upper, 1 middle, 2 lower.
[[nodiscard]] constexpr int verticalPart(TextAlignment a) noexcept {
    return static_cast<int>(a) / 3;
}

}  // namespace dw
