// The seeded random source: fixed draws for a seed, ranges kept, rejection unbiased.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "SeedOneDraws.h"
#include "engine/core/Random.h"

using engine::Random;
namespace RandomMap = engine::RandomMap;

namespace {

TEST(RandomTest, SeedOneGivesTheWrittenDraws) {
    for (const seedone::IntDraws& row : seedone::kIntDraws) {
        SCOPED_TRACE(testing::Message()
                     << "[" << row.minInclusive << ", " << row.maxExclusive << ")");
        Random::InitState(1);
        for (int expected : row.first)
            EXPECT_EQ(Random::Range(row.minInclusive, row.maxExclusive), expected);
    }
    for (const seedone::FloatDraws& row : seedone::kFloatDraws) {
        SCOPED_TRACE(testing::Message()
                     << "[" << row.minInclusive << ", " << row.maxInclusive << "]");
        Random::InitState(1);
        for (float expected : row.first)
            EXPECT_EQ(Random::Range(row.minInclusive, row.maxInclusive), expected);
    }
}

TEST(RandomTest, EmptyAndSingleRangesGiveTheirLowEnd) {
    struct Case {
        int lo, hi, expected;
    };
    for (const Case& c : {Case{3, 3, 3}, Case{5, 2, 5}, Case{7, 8, 7},
                          Case{INT_MAX, INT_MIN, INT_MAX}, Case{INT_MIN, INT_MIN + 1, INT_MIN}}) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Random::Range(c.lo, c.hi), c.expected) << c.lo << ", " << c.hi;
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(4.0f, -1.0f), 4.0f);
}

// Every value of a small range comes about equally often, and nothing falls outside it.
TEST(RandomTest, SmallRangesAreEvenAndBounded) {
    Random::InitState(2048);
    constexpr int kDraws = 60000;
    struct Range {
        int lo, hi;
    };
    for (const Range r : {Range{0, 6}, Range{-3, 2}, Range{0, 16}}) {
        std::vector<int> counts(static_cast<size_t>(r.hi - r.lo));
        for (int i = 0; i < kDraws; ++i) {
            const int v = Random::Range(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LT(v, r.hi);
            ++counts[static_cast<size_t>(v - r.lo)];
        }
        const double expected = static_cast<double>(kDraws) / static_cast<double>(counts.size());
        for (size_t k = 0; k < counts.size(); ++k)
            EXPECT_NEAR(counts[k], expected, expected * 0.05) << r.lo + static_cast<int>(k);
    }
    float lowest = 1, highest = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float f = Random::Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    EXPECT_LT(lowest, 0.251f);
    EXPECT_GT(highest, 0.749f);
}

// Draws of 32 bits in a scripted order, counting how many were taken.
struct Script {
    std::vector<uint32_t> draws;
    size_t taken = 0;
    uint32_t operator()() { return draws.at(taken++); }
};

TEST(RandomMapTest, BelowRejectsTheDrawsThatWouldFavourSomeResults) {
    struct Case {
        const char* name;
        uint32_t bound;
        std::vector<uint32_t> draws;
        uint32_t expected;
        size_t taken;
    };
    const Case cases[] = {
        // 2^32 mod 3 is 1: the one low product below it is rejected.
        {"rejected then kept", 3, {0, 0xffffffffu}, 2, 2},
        {"kept at once", 3, {0x80000000u}, 1, 1},
        {"a power of two never rejects", 8, {0, 0xffffffffu}, 0, 1},
        // 2^32 mod (2^31 + 1) is 2^31 - 1: half of the low products are rejected.
        {"a wide span rejects twice", 0x80000001u, {2, 4, 0xfffffffeu}, 0x7fffffffu, 3},
        {"bound zero takes nothing", 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script{c.draws};
        EXPECT_EQ(RandomMap::Below(c.bound, script), c.expected);
        EXPECT_EQ(script.taken, c.taken);
    }
}

TEST(RandomMapTest, FloatsUseTheTopBitsAndKeepTheirEnds) {
    EXPECT_EQ(RandomMap::Unit24(0), 0.0f);
    EXPECT_EQ(RandomMap::Unit24(~uint64_t{0}), 1.0f - 1.0f / 16777216.0f);
    EXPECT_EQ(RandomMap::Unit24(uint64_t{1} << 63), 0.5f);
    EXPECT_EQ(RandomMap::Unit24((uint64_t{1} << 40) - 1), 0.0f);  // below the 24 bits used
    EXPECT_EQ(RandomMap::Closed53(0), 0.0);
    EXPECT_EQ(RandomMap::Closed53(~uint64_t{0}), 1.0);
    EXPECT_EQ(RandomMap::Closed53((uint64_t{1} << 11) - 1), 0.0);
}

}  // namespace
