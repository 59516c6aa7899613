#pragma once

#include "config/EconomyEnums.h"

namespace game {

class RefSpin;

// One sector of the prize wheel.
class SpinInfo {
public:
    explicit SpinInfo(const RefSpin* refSpin) : refSpin(refSpin) {}

    // Coin: seconds of the current income; Item: 1; Diamond and others: the row's Value.
    double GetRewardValue() const;
    // Pays the reward (an Item sector pays nothing).
    void GetReward() const;
    RewardType Type() const;

    const RefSpin* refSpin;
};

}  // namespace game
