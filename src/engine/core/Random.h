// The game's one random source. Every draw of the game goes through it, so a seed
// (the driver's --seed) replays a whole run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // Reseeds the shared source; the same seed gives the same sequence of draws.
    static void InitState(uint64_t seed) { Engine().seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(Engine());
    }

    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        std::uniform_real_distribution<double> d(0.0, 1.0);
        double u = d(Engine());
        // Let the top of the range be reachable, as callers expect an inclusive bound.
        return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
    }

    // A float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }

    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{0x7112e5u};
        return engine;
    }
};

}  // namespace engine
