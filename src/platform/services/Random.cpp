/*
 * Keeps two 64-bit Mersenne Twister streams, one for play and one for visuals, and maps their raw
 * draws to ranges with its own arithmetic. Seed restarts both, giving the second the complement of
 * the seed.
 */
#include "platform/services/Random.h"

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(kStartSeed);
    return engine;
}

std::mt19937_64& Random::VisualEngine() {
    static std::mt19937_64 engine(kStartSeed + 1);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
    VisualEngine().seed(~seed);
}

namespace {
float Between(std::mt19937_64& engine, float min, float max) {
    // The top 53 bits fit a double exactly; dividing by 2^53 - 1 lets the largest draw reach 1, so
    // max itself can come out.
    const double unit = static_cast<double>(engine() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}
}  // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Written out rather than std::uniform_int_distribution, whose sequence
    // the standard leaves to each library: saved runs must replay anywhere.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Draws at or above the largest usable multiple of span are redrawn, or low results would come
    // up more often. For span 10 the remainder is 5, so the top six values are rejected.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do draw = Engine()();
    while (draw >= limit);
    return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) { return Between(Engine(), min, max); }

float Random::VisualRange(float min, float max) { return Between(VisualEngine(), min, max); }
