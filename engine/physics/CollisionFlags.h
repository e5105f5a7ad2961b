#pragma once
// CollisionFlags: which parts of a character controller's capsule touched something during its
// last move. Bit flags: a move along the floor into a wall reports Sides | Below.

#include <cstdint>

namespace dw {

enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) noexcept {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) noexcept {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) noexcept {
    return a = a | b;
}

/// True when any of the bits of `part` is set in `flags`.
constexpr bool hasFlag(CollisionFlags flags, CollisionFlags part) noexcept {
    return (flags & part) != CollisionFlags::None;
}

}  // namespace dw
