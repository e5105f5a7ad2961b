#include "engine/animation/Keyframe.h"

#include <algorithm>

namespace dw {
namespace {

struct Segment {
    std::size_t from = 0;  // index of the key at or before the time
    float s = 0.0f;        // 0..1 between keys `from` and `from + 1`
    bool single = true;    // the time lies outside the keys, or there is only one key
};

template <class T>
Segment findSegment(const std::vector<Keyframe<T>>& keys, float time) {
    if (keys.size() < 2 || time <= keys.front().time) return {0, 0.0f, true};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f, true};
    // First key strictly after `time`; the segment starts one before it.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe<T>& k) { return t < k.time; });
    std::size_t to = static_cast<std::size_t>(after - keys.begin());
    std::size_t from = to - 1;
    float span = keys[to].time - keys[from].time;
    float s = span > 0.0f ? (time - keys[from].time) / span : 0.0f;
    return {from, s, false};
}

// Tangent at key i scaled to the segment's span, from its neighbours (Catmull-Rom with uneven
// spacing); the first and last keys are flat so a clip eases in and out of its ends.
Vec3 tangent(const std::vector<Keyframe<Vec3>>& keys, std::size_t i, float span) {
    if (i == 0 || i + 1 >= keys.size()) return Vec3(0.0f);
    float around = keys[i + 1].time - keys[i - 1].time;
    if (around <= 0.0f) return Vec3(0.0f);
    return (keys[i + 1].value - keys[i - 1].value) * (span / around);
}

float smoothstep(float s) {
    return s * s * (3.0f - 2.0f * s);
}

}  // namespace

Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, Interpolation interpolation) {
    Segment seg = findSegment(keys, time);
    const Vec3& a = keys[seg.from].value;
    if (seg.single || interpolation == Interpolation::Step) return a;
    const Vec3& b = keys[seg.from + 1].value;
    float s = seg.s;
    if (interpolation == Interpolation::Linear) return a + (b - a) * s;
    // Cubic Hermite between the two keys.
    float span = keys[seg.from + 1].time - keys[seg.from].time;
    Vec3 ma = tangent(keys, seg.from, span);
    Vec3 mb = tangent(keys, seg.from + 1, span);
    float s2 = s * s;
    float s3 = s2 * s;
    return a * (2.0f * s3 - 3.0f * s2 + 1.0f) + ma * (s3 - 2.0f * s2 + s) +
           b * (3.0f * s2 - 2.0f * s3) + mb * (s3 - s2);
}

Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float time, Interpolation interpolation) {
    Segment seg = findSegment(keys, time);
    const Quat& a = keys[seg.from].value;
    if (seg.single || interpolation == Interpolation::Step) return a;
    float s = interpolation == Interpolation::Smooth ? smoothstep(seg.s) : seg.s;
    return glm::slerp(a, keys[seg.from + 1].value, s);  // glm takes the shorter arc
}

}  // namespace dw
