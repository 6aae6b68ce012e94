/*
 * Checks the generator's recurrence, seed * 134775813 + 1 modulo 2^32, by setting the seed and
 * comparing both the new seed and the scaled result after a step.
 */
#include "media/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheLinearCongruentialSequence) {
    SetRandomSeed(0);
    EXPECT_EQ(Random(100), 0);  // the seed becomes 1
    EXPECT_EQ(RandomSeed(), 1u);
    // 134775814 * 100 / 2^32 is about 3.14, so the result is 3; the product needs 64 bits.
    EXPECT_EQ(Random(100), static_cast<int32_t>((uint64_t{134775814u} * 100) >> 32));
    EXPECT_EQ(RandomSeed(), 134775814u);
    // The seed wraps modulo 2^32.
    SetRandomSeed(0xFFFFFFFFu);
    Random(10);
    EXPECT_EQ(RandomSeed(), 0xFFFFFFFFu * 134775813u + 1u);
    SetRandomSeed(0xFFFFFFF0u);
    const uint32_t next = 0xFFFFFFF0u * 134775813u + 1u;
    EXPECT_EQ(Random(1000), static_cast<int32_t>((uint64_t{next} * 1000) >> 32));
}

TEST(Random, SmallAndNonPositiveRangesGiveZeroAndStillAdvance) {
    SetRandomSeed(12345);
    for (int32_t n : {1, 0, -1, -100000, INT32_MIN}) {
        const uint32_t before = RandomSeed();
        EXPECT_EQ(Random(n), 0) << n;
        EXPECT_EQ(RandomSeed(), before * 134775813u + 1u) << n;
    }
}

TEST(Random, RealUsesTheSameStep) {
    SetRandomSeed(0x7FFFFFFFu);
    const double r = RandomReal();
    // The step wraps in 32 bits before the division, which keeps the quotient below 1.
    EXPECT_EQ(r, (0x7FFFFFFFu * 134775813u + 1u) / 4294967296.0);
    EXPECT_LT(r, 1.0);
}

}  // namespace
