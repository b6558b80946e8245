#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "host/SeedSequence.h"

namespace pellex::test {
namespace {

TEST(SeedSequence, TheFirstIsTheClockSeedAndTheOthersDiffer)
{
    for (const std::uint32_t clock : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, 0x61C88647u}) {
        SeedSequence seeds(clock);
        EXPECT_EQ(seeds.Next(), clock) << clock;
        std::set<std::uint32_t> seen{clock};
        // Outputs and restarts of a long run, also across the wrap of 2^32.
        for (int i = 0; i < 10000; ++i) EXPECT_TRUE(seen.insert(seeds.Next()).second) << clock << " #" << i;
    }
}

}  // namespace
}  // namespace pellex::test
