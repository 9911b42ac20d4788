#pragma once
// One seeded random source for every random choice the game and engine make, so that headless
// runs with the same seed repeat exactly.
#include <cstdint>
#include <random>

namespace ty {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t seed();
    // Uniform in [min, max] for floats, [min, max) for ints (Unity's convention).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();  // [0, 1]
    static std::mt19937_64& generator();
};

}  // namespace ty
