#pragma once

#include <memory>
#include <vector>

namespace game {

class AchievementData;

// The achievements of one world, and their summed profit once collected.
class AchievementInfo {
public:
    explicit AchievementInfo(int worldID);
    ~AchievementInfo();

    // Sum of Profit over collected achievements; announces a change.
    void RefreshProfit();

    int worldID;
    std::vector<std::unique_ptr<AchievementData>> dataList;
    float TotalProfit = 0.f;
};

}  // namespace game
