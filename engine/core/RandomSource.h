#pragma once
#include <random>

namespace engine {

// The engine's seeded random generator (read through Random).
class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : rng(seed) {}
    std::mt19937_64 rng;
};

} // namespace engine
