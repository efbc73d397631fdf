// The game's one random source. Every draw of the game goes through it, so a seed
// (the driver's --seed) replays a whole run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Raw generator bits to ranges and floats by fixed integer and IEEE arithmetic. The standard
// distributions are free to differ between C++ libraries (libstdc++ and the browser's libc++
// draw other numbers from one seed), so nothing of the game may go through them.
namespace RandomMap {

// An integer in [0, bound) from 32-bit draws: Lemire's multiply-shift, rejecting the few
// products that would favour some results. bound 0 gives 0.
template <typename Draw32>
uint32_t Below(uint32_t bound, Draw32&& draw) {
    if (bound == 0) return 0;
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(draw())) * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(static_cast<uint32_t>(draw())) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

// A float in [0, 1) from the top 24 bits of a 64-bit draw: every value exact.
inline float Unit24(uint64_t bits) { return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f); }

// A double in [0, 1], both ends reachable, from the top 53 bits of a 64-bit draw.
inline double Closed53(uint64_t bits) {
    return static_cast<double>(bits >> 11) / 9007199254740991.0;  // 2^53 - 1
}

}  // namespace RandomMap

class Random {
public:
    // Reseeds the shared source; the same seed gives the same sequence of draws.
    static void InitState(uint64_t seed) { Engine().seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        const uint32_t offset = RandomMap::Below(span, [] { return Engine()() >> 32; });
        return static_cast<int>(static_cast<int64_t>(minInclusive) + offset);
    }

    // A float in [minInclusive, maxInclusive], both ends reachable.
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        const double u = RandomMap::Closed53(Engine()());
        const double low = minInclusive;
        return static_cast<float>(low + (static_cast<double>(maxInclusive) - low) * u);
    }

    // A float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }

private:
    // The generator's own sequence is fixed by the standard; only the mapping above is ours.
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{0x7112e5u};
        return engine;
    }
};

}  // namespace engine
