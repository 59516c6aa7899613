/*
 * Checks when the game asks for its rate window, first by calling RateMgr with chosen floors and
 * levels, then by buying levels on a real floor. Requests arrive through UiBridge and gather in a
 * list, which the tests clear between steps so that an earlier request is not counted again.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "shell/UiBridge.h"

namespace {
// The rate window belongs to another screen; the model asks for it through the bridge, which
// records the requests here.
class RateTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        game::UiBridge::Set([](std::string_view) {},
                            [this](std::string_view name, int) { opened.emplace_back(name); });
    }
    bool Requested(const std::string& name) const {
        return std::find(opened.begin(), opened.end(), name) != opened.end();
    }
    std::vector<std::string> opened;
};
}  // namespace

TEST_F(RateTest, OpensOnlyForLevelFifteenOfFloorOne) {
    Start();
    // Level 16 shows that the level must match exactly, and floor 11 that a floor number merely
    // starting with 1 does not count.
    const std::pair<int, int> calls[] = {{1, 14}, {1, 16}, {2, 15}, {11, 15}, {1, 15}};
    for (const auto& [floor, level] : calls) {
        opened.clear();
        game::RateMgr::Instance().ShowRateWindow(floor, level);
        EXPECT_EQ(Requested("RateWindow"), floor == 1 && level == 15) << floor << " " << level;
    }
}

TEST_F(RateTest, BuyingLevelsOnTheFirstFloorOpensThePromptOnceAtFifteen) {
    Start();
    game::CurrencyMgr::Instance().SetGold(1e12);
    game::FloorInfo* floor = Floor(1);
    floor->TryUnlock(false, false);
    int prompts = 0;
    // The limit of 40 ends the loop if upgrades are refused.
    for (int i = 0; i < 40 && floor->Level() < 16; ++i) {
        floor->TryUpgrade();
        if (Requested("RateWindow")) {
            ++prompts;
            EXPECT_EQ(floor->Level(), 15);
            opened.clear();
        }
    }
    EXPECT_EQ(floor->Level(), 16);
    EXPECT_EQ(prompts, 1);
}
