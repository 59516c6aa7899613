/*
 * Draws uniform numbers from two separate engines, one behind Range and Value and one behind
 * LookRange, so draws from one leave the other's sequence unmoved. Both start from random_device
 * and become repeatable once Seed is called.
 */
#include "platform/core/Random.h"

namespace platform {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

std::mt19937_64& Random::LookEngine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
    // The XOR gives the second engine a different seed, so the two do not run through the same
    // sequence.
    LookEngine().seed(seed ^ 0x9e3779b97f4a7c15ull);
}

int Random::LookRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(LookEngine());
}

float Random::LookRange(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(LookEngine());
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, so the engine does not advance. Range(0, 3) gives 0,
    // 1 or 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Engine());
}

float Random::Value() {
    return Range(0.f, 1.f);
}

}  // namespace platform
