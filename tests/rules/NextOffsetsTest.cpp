#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

#include "rules/NextOffsets.h"

namespace pellex::test {
namespace {

// A coordinate or velocity as states hold them, now and then one that only a
// hand-loaded state holds.
float AnyValue(std::mt19937& gen, float scale)
{
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_real_distribution<float> value(-scale, scale);
    switch (kind(gen)) {
        case 0: return 0.0f;
        case 1: return std::numeric_limits<float>::quiet_NaN();
        case 2: return std::numeric_limits<float>::infinity();
        case 3: return 3e38f;
        case 4: return value(gen) * 1e-30f;
        default: return value(gen);
    }
}

// Equal bits; a NaN is never chosen, so which NaN does not matter.
template <typename T>
bool Same(T a, T b)
{
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

// Both ways give the same offsets, lengths and candidates, bit for bit, for
// every circle in play, any number of circles and any reach.
TEST(NextOffsets, WideRegistersGiveThePlainResults)
{
    std::mt19937 gen(11);
    for (int round = 0; round < 4000; ++round) {
        SaverState s;
        for (int j = 0; j <= kMaxCircles; ++j) {
            s.PosX[j] = AnyValue(gen, 2000.0f);
            s.PosY[j] = AnyValue(gen, 1200.0f);
            s.VelX[j] = AnyValue(gen, 12.0f);
            s.VelY[j] = AnyValue(gen, 12.0f);
        }
        const int n = std::uniform_int_distribution<int>(1, kMaxCircles)(gen);
        const int i = std::uniform_int_distribution<int>(1, n)(gen);
        const double reaches[] = {0.0, 250000.0, std::uniform_real_distribution<double>(0.0, 4e6)(gen),
                                  std::numeric_limits<double>::infinity()};
        const double reach2 = reaches[round % 4];
        NextOffsets wide, plain;
        FindNextOffsets(s, i, n, reach2, wide, true);
        FindNextOffsets(s, i, n, reach2, plain, false);
        ASSERT_EQ(wide.candidates, plain.candidates) << round;
        ASSERT_EQ(wide.ahead, plain.ahead) << round;
        for (int j = 1; j <= n; ++j) {
            ASSERT_TRUE(Same(wide.dx[j], plain.dx[j])) << round;
            ASSERT_TRUE(Same(wide.dy[j], plain.dy[j])) << round;
            ASSERT_TRUE(Same(wide.squared[j], plain.squared[j])) << round;
            ASSERT_TRUE(Same(wide.length[j], plain.length[j])) << round;
        }
        EXPECT_EQ(plain.candidates & ~((std::uint32_t{1} << (n + 1)) - 2), 0u) << "only circles in play";
        EXPECT_EQ(plain.candidates & (std::uint32_t{1} << i), 0u) << "never the circle itself";
    }
}

// The candidates are exactly the circles a search within the reach can
// choose: those nearer than it, and those whose length is not a number.
// Ahead means a dot product with the velocity above one half.
TEST(NextOffsets, CandidatesAreTheCirclesWithinReachAndAheadIsPastAHalf)
{
    SaverState s;
    // Circle 1 at (100, 100) heading right; circle 2 exactly 5 from it,
    // circle 3 at 3 once it has moved, circle 4 far, circle 5 nowhere,
    // circle 6 half a pixel to the right.
    const float at[][2] = {{0, 0}, {100, 100}, {103, 104}, {106, 103}, {100, 200}, {std::nanf(""), 100}, {100.5f, 300}};
    for (int j = 1; j <= 6; ++j) {
        s.PosX[j] = at[j][0];
        s.PosY[j] = at[j][1];
    }
    s.VelX[1] = 1.0f;
    s.VelX[3] = -6.0f;
    for (const bool wide : {true, false}) {
        NextOffsets next;
        FindNextOffsets(s, 1, 6, 25.0, next, wide);
        EXPECT_EQ(next.candidates, (1u << 3) | (1u << 5)) << wide;
        EXPECT_EQ(next.squared[2], 25.0) << wide;
        EXPECT_EQ(next.length[2], 5.0) << wide;
        EXPECT_EQ(next.squared[3], 9.0) << wide;
        EXPECT_EQ(next.ahead, (1u << 1) | (1u << 2)) << wide;
        FindNextOffsets(s, 1, 6, 9.0, next, wide);  // at the reach is not within it
        EXPECT_EQ(next.candidates, 1u << 5) << wide;
    }
}

}  // namespace
}  // namespace pellex::test
