/*
 * Evaluates a keyed curve: evaluate settles the empty case and the key order, then evaluateSorted
 * clamps outside the keys or blends the two around the time.
 */
#include "game/foundation/HermiteCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"

namespace {

float evaluateSorted(const std::vector<HermiteKey>& keys, float time) {
    // NaN fails every ordered comparison, so it is caught here before the search.
    if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave time strictly between the first and last key, so both neighbours
    // exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const HermiteKey& k) { return t < k.time; });
    const HermiteKey& a = *(next - 1);
    const HermiteKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time, so span rescales them to s; halfway from value 1 to 0 with
    // flat tangents gives 0.5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

float HermiteCurve::evaluate(float time) const {
    if (keys.empty()) return 1.0f;
    const auto byTime = [](const HermiteKey& l, const HermiteKey& r) { return l.time < r.time; };
    if (std::is_sorted(keys.begin(), keys.end(), byTime)) return evaluateSorted(keys, time);
    std::vector<HermiteKey> sorted = keys;
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(), byTime);
    return evaluateSorted(sorted, time);
}

DW_RECORD(HermiteKey) {
    r.field("time", &HermiteKey::time)
        .field("value", &HermiteKey::value)
        .field("inTangent", &HermiteKey::inTangent)
        .field("outTangent", &HermiteKey::outTangent);
}

DW_RECORD(HermiteCurve) {
    r.field("keys", &HermiteCurve::keys);
}
