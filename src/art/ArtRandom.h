// A small seeded random source for generated art. Every model seeds its own from what it
// shows, so the same building comes out the same on every run and every platform, and
// drawing a model never disturbs the game's random source.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace art {

class ArtRandom {
public:
    explicit ArtRandom(uint64_t seed) : state_(seed) {}

    // SplitMix64: tiny, and identical everywhere (integer steps only).
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A float in [0, 1).
    float Value() { return engine::RandomMap::Unit24(Next()); }
    // A float in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // An integer in [lo, hi); lo when the range is empty.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
        return static_cast<int>(lo + static_cast<int64_t>(engine::RandomMap::Below(
                                         span, [this] { return Next() >> 32; })));
    }

private:
    uint64_t state_;
};

}  // namespace art
