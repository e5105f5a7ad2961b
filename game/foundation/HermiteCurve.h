#pragma once
// HermiteCurve: a value that varies with a parameter through keys joined by cubic Hermite
// segments (each key carries its own in and out slope). Before the first key the first value
// holds, after the last key the last. Used for speed factors set per object in the scene.

#include <vector>

struct HermiteKey {
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key (value per unit of time).
    float inTangent = 0.0f;
    /// Slope leaving the key.
    float outTangent = 0.0f;
};

struct HermiteCurve {
    /// Sorted by time; evaluate sorts a copy if the scene gave them out of order.
    std::vector<HermiteKey> keys;

    /// The curve at `time`; 1 when it has no keys (a neutral factor).
    [[nodiscard]] float evaluate(float time) const;
};
