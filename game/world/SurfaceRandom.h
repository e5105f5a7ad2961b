#pragma once
// SurfaceRandom: the water surface's own pseudo-random generator. The surface re-seeds it for
// every vertex of every frame, so it must be cheap to seed (a split-mix sequence: the seed is its
// whole state), and being private to each surface it leaves the game's shared generator, and
// whatever its other users draw from it, untouched.

#include <cstdint>

class SurfaceRandom {
public:
    void seed(std::uint64_t seed) noexcept { state_ = seed; }

    /// A uniform number in [0, 1].
    [[nodiscard]] float value() noexcept {
        // 24 bits: every value is exact in a float, and the top one is exactly 1.
        return static_cast<float>(next() >> 40) / 16777215.0f;
    }

private:
    std::uint64_t next() noexcept {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_ = 0;
};
