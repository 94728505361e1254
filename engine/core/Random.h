#pragma once
#include <cstdint>

namespace engine {

// The current engine's seeded random source (main thread only).
class Random {
public:
    static void seed(uint64_t seed);
    // An int in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();
};

} // namespace engine
