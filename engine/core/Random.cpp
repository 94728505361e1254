#include "engine/core/Random.h"

#include "engine/core/RandomSource.h"
#include "engine/core/Systems.h"

namespace engine {

namespace {
std::mt19937_64& engineRng() {
    return Systems::get<RandomSource>().rng;
}
} // namespace

void Random::seed(uint64_t s) {
    engineRng().seed(s);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unbiased: draw from the exact span.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The span is at least 1 here, so span - 1 cannot wrap: range(2, 5) draws 0 to 2 and returns 2
    // to 4.
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int>(minInclusive + static_cast<int64_t>(dist(engineRng())));
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 24 random bits over [0, 2^24] inclusive so both ends can come out.
    std::uniform_int_distribution<uint32_t> dist(0, 1u << 24);
    // A float holds whole numbers up to 2^24 exactly, so t reaches 0 and 1 exactly.
    const float t = static_cast<float>(dist(engineRng())) / static_cast<float>(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() {
    return range(0.0f, 1.0f);
}

} // namespace engine
