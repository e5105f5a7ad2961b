#include "engine/platform/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace dw {

void FrameTimes::add(double ms) noexcept {
    if (!(ms > 0.0)) ms = 0.0;
    const double step = std::floor(ms / kStepMs);
    const auto index = static_cast<std::size_t>(std::min(step, static_cast<double>(kSteps - 1)));
    ++steps_[index];
    ++count_;
    longest_ = std::max(longest_, ms);
}

double FrameTimes::percentile(double fraction) const noexcept {
    if (count_ == 0) return 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The frame at this rank (from 1) in the sorted run, then the step it falls in.
    const auto rank =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(fraction * count_)));
    std::int64_t seen = 0;
    for (int i = 0; i < kSteps; ++i) {
        seen += steps_[static_cast<std::size_t>(i)];
        if (seen >= rank) {
            // The upper edge of the step: "at most"; the last step reaches the longest frame.
            return i == kSteps - 1 ? longest_ : std::min((i + 1) * kStepMs, longest_);
        }
    }
    return longest_;
}

}  // namespace dw
