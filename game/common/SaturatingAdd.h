#pragma once
// The stored score and level only ever grow by small amounts, but a long game (or an edited
// store) can bring them to the top of an int: there they stay, never wrapping to a negative
// score or level.

#include <limits>

namespace progress {

/// `value + amount`, held at the limits of int instead of overflowing.
[[nodiscard]] constexpr int saturatingAdd(int value, int amount) noexcept {
    if (amount > 0 && value > std::numeric_limits<int>::max() - amount)
        return std::numeric_limits<int>::max();
    if (amount < 0 && value < std::numeric_limits<int>::min() - amount)
        return std::numeric_limits<int>::min();
    return value + amount;
}

}  // namespace progress
