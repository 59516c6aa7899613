#include <functional>

#include "EconomyFixture.h"
#include "economy/CEOInfo.h"
#include "economy/UpgradeInfo.h"

using game::FactoryMgr;

using IncomeRefreshTest = EconomyTest;

// The income per second of each factory and of the game follows every change of the floors'
// figures, not only level changes: research, a CEO level, the speed boost starting and ending
// (offline earnings on a resume are paid from it).
TEST_F(IncomeRefreshTest, IncomeFollowsResearchCeosAndTheSpeedBoost) {
    Boot();
    Floor(1)->UpgradeSuccess();
    Floor(2)->UpgradeSuccess();
    Floor(11)->UpgradeSuccess();
    auto& mgr = FactoryMgr::Instance();
    auto floorsSum = [&](int factory) {
        double sum = 0.0;
        for (const auto& [id, floor] : Factory(factory)->FloorDic())
            if (floor->Level() > 0) sum += floor->GetPerSecondIncome();
        return sum;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"revenue research", [] { game::UpgradeMgr::Instance().AllInfos()[2]->Upgrade(true); }},
        {"a CEO level", [] { game::CEOMgr::Instance().infoList()[0]->Upgrade(true); }},
        {"the speed boost starts", [&] { mgr.OpenBoost(); }},
        {"the speed boost ends",
         [&] {
             for (int i = 0; i < 400 * 60 && mgr.BoostOpen; ++i) PlayFrame();
             ASSERT_FALSE(mgr.BoostOpen);
         }},
    };
    for (const Step& step : steps) {
        const double before = mgr.FactoriesPerSecondIncome;
        step.change();
        EXPECT_NE(floorsSum(1), before) << step.what;  // the change moved the figures
        EXPECT_DOUBLE_EQ(Factory(1)->FloorsPerSecondIncome, floorsSum(1)) << step.what;
        EXPECT_DOUBLE_EQ(Factory(2)->FloorsPerSecondIncome, floorsSum(2)) << step.what;
        EXPECT_DOUBLE_EQ(mgr.FactoriesPerSecondIncome, floorsSum(1) + floorsSum(2)) << step.what;
    }
}
