/*
 * Checks the bounds of random draws, and that two generators with one seed give the same whole
 * numbers.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(Random, RangesAndSeeds) {
    Random a(7), b(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int n = a.range(3, 6);
        EXPECT_EQ(n, b.range(3, 6));  // same seed, same stream
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);  // max excluded for whole numbers
        sawMin |= n == 3;
        float f = a.range(-1.0f, 1.0f);
        // Drawn and dropped: b must make the same draws as a, or the next whole-number comparison
        // would read different places in the stream.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        float v = a.value();
        b.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
}

}  // namespace
}  // namespace dw
