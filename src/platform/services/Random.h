#pragma once
// The one seedable random source of the game. Every random choice goes
// through it, so a run with the same seed repeats exactly. What is only seen
// (particles) draws from a second stream of its own, so that showing or
// skipping it never moves the draws that decide play.

#include <cstdint>
#include <random>

class Random {
public:
    // Where the game's stream starts until Seed moves it.
    static constexpr uint64_t kStartSeed = 20261222;

    static void Seed(uint64_t seed);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    static float value() { return Range(0.0f, 1.0f); }
    // Uniform float in [min, max] from the stream of what is only seen.
    static float VisualRange(float min, float max);

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& VisualEngine();
};
