#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

using platform::Random;

namespace {
std::vector<float> GameDraws(int lookDrawsBetween) {
    Random::Seed(42);
    std::vector<float> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back(Random::Range(0.f, 1.f));
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        for (int k = 0; k < lookDrawsBetween; ++k) {
            (void)Random::LookRange(-1.f, 1.f);
            (void)Random::LookRange(0, 100);
        }
    }
    return out;
}
}  // namespace

// What only shows draws from its own source: the game's draws are the same whether or not the
// views drew between them (a simulation without views plays what a window would), and the look
// source repeats with the seed too.
TEST(RandomTest, LookDrawsDoNotMoveTheGameDraws) {
    const std::vector<float> alone = GameDraws(0);
    EXPECT_EQ(GameDraws(3), alone);
    EXPECT_EQ(GameDraws(50), alone);

    Random::Seed(7);
    const float a = Random::LookRange(0.f, 1.f);
    Random::Seed(7);
    EXPECT_EQ(Random::LookRange(0.f, 1.f), a);
    EXPECT_EQ(Random::LookRange(3, 3), 3);  // an empty range gives its start
}
