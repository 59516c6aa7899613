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

    // A second source for what only shows (the world view's cars, where an earn label lands):
    // the views draw from it, so whether a view exists does not move the game's own draws.
    // Seed seeds it too.
    static int LookRange(int minInclusive, int maxExclusive);
    static float LookRange(float min, float max);

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& LookEngine();
};

}  // namespace platform
