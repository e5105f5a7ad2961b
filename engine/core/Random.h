#pragma once
// Random: the game's seedable random generator (one per runtime, seeded by --seed).

#include <cstdint>
#include <random>

namespace dw {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    /// A whole number in [min, max); min when max <= min.
    int range(int min, int max);
    /// A float in [min, max] (either order).
    float range(float min, float max);
    /// A float in [0, 1].
    float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace dw
