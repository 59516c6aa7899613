#include "ProgressionFixture.h"
#include "ui/WindowMgr.h"

using game::WindowMgr;

using RateTest = ProgressionTest;

TEST_F(RateTest, OpensOnlyForLevelFifteenOfFloorOne) {
    Start();
    const std::pair<int, int> calls[] = {{1, 14}, {1, 16}, {2, 15}, {11, 15}, {1, 15}};
    for (const auto& [floor, level] : calls) {
        game::RateMgr::Instance().ShowRateWindow(floor, level);
        EXPECT_EQ(WindowMgr::Instance().IsOpen("RateWindow"), floor == 1 && level == 15)
            << floor << " " << level;
    }
}

TEST_F(RateTest, BuyingLevelsOnTheFirstFloorOpensThePromptOnceAtFifteen) {
    Start();
    game::CurrencyMgr::Instance().SetGold(1e12);
    game::FloorInfo* floor = Floor(1);
    floor->TryUnlock(false, false);
    int opened = 0;
    for (int i = 0; i < 40 && floor->Level() < 16; ++i) {
        floor->TryUpgrade();
        if (WindowMgr::Instance().IsOpen("RateWindow")) {
            ++opened;
            EXPECT_EQ(floor->Level(), 15);
            WindowMgr::Instance().CloseWindow("RateWindow");
        }
    }
    EXPECT_EQ(floor->Level(), 16);
    EXPECT_EQ(opened, 1);
}
