#pragma once
// FrameTimes: how long the frames of a run took, in wall-clock milliseconds, for the report's
// figures (median, 99th percentile). Kept as a histogram of 0.1 ms steps up to a second, so a
// run of any length costs the same memory; longer frames count in the last step, and the
// longest is kept as it was.

#include <array>
#include <cstdint>

namespace dw {

class FrameTimes {
public:
    static constexpr double kStepMs = 0.1;
    static constexpr int kSteps = 10000;  // up to 1000 ms

    /// One frame of `ms` milliseconds (negative or NaN counts as 0).
    void add(double ms) noexcept;

    [[nodiscard]] std::int64_t count() const noexcept { return count_; }
    /// The time that `fraction` (0..1) of the frames took at most: the upper edge of the step
    /// the frame of that rank falls in, never above the longest frame; 0 with no frames.
    [[nodiscard]] double percentile(double fraction) const noexcept;
    [[nodiscard]] double median() const noexcept { return percentile(0.5); }
    [[nodiscard]] double longest() const noexcept { return longest_; }

private:
    std::array<std::uint32_t, kSteps> steps_{};
    std::int64_t count_ = 0;
    double longest_ = 0.0;
};

}  // namespace dw
