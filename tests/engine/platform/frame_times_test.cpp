#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/FrameTimes.h"

namespace dw {
namespace {

TEST(FrameTimes, MedianAndPercentileToTheStep) {
    FrameTimes t;
    EXPECT_EQ(t.median(), 0.0) << "no frames";
    // 98 quick frames, one slow one, one very slow one.
    for (int i = 0; i < 98; ++i) t.add(8.04);
    t.add(30.0);
    t.add(45.0);
    EXPECT_EQ(t.count(), 100);
    EXPECT_NEAR(t.median(), 8.1, 1e-9) << "the upper edge of the 0.1 ms step";
    EXPECT_NEAR(t.percentile(0.98), 8.1, 1e-9);
    EXPECT_NEAR(t.percentile(0.99), 30.1, 1e-9);
    EXPECT_NEAR(t.percentile(1.0), 45.0, 1e-9) << "never above the longest frame";
    EXPECT_EQ(t.longest(), 45.0);
}

TEST(FrameTimes, OddTimesCountWithoutBreakingTheFigures) {
    FrameTimes t;
    t.add(-3.0);
    t.add(std::nan(""));
    t.add(5000.0);  // past the histogram: counted in its last step, the longest kept whole
    EXPECT_EQ(t.count(), 3);
    EXPECT_NEAR(t.median(), 0.1, 1e-9) << "taken as 0, in the first step";
    EXPECT_EQ(t.percentile(1.0), 5000.0);
    EXPECT_NEAR(t.percentile(-1.0), 0.1, 1e-9) << "fractions are clamped to 0..1";
}

}  // namespace
}  // namespace dw
