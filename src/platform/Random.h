#pragma once
// The one seedable random source of the game. Every random choice goes
// through it, so a run with the same seed repeats exactly.

#include <cstdint>
#include <random>

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937_64& Engine();
};
