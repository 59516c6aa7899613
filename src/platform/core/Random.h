#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one random source of the game. Seed it for reproducible runs.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform int in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Engine();
};

}  // namespace platform
