#pragma once
// Key frames of a transform track and how a curve moves between them.

#include <vector>

#include "engine/core/Math.h"

namespace dw {

/// How a curve moves from one key to the next.
enum class Interpolation {
    Step,    // holds each key until the next one
    Linear,  // straight line (vectors, Euler angles) or shortest arc (quaternions)
    Smooth,  // Catmull-Rom spline with flat ends (vectors, Euler angles); eased arc (quaternions)
};

template <class T>
struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    T value{};
};

/// The curve through `keys` (sorted by time, at least one) at `time`. Before the first key the
/// first value holds, after the last key the last.
[[nodiscard]] Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time,
                              Interpolation interpolation);
[[nodiscard]] Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float time,
                              Interpolation interpolation);

}  // namespace dw
