#include <cmath>
#include <cstdint>
#include <limits>

#include "EconomyFixture.h"
#include "config/RefUpgrade.h"
#include "economy/BoostInfo.h"
#include "economy/BoostTimer.h"
#include "economy/CEOInfo.h"
#include "economy/UpgradeInfo.h"
#include "progression/AchievementData.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Util.h"

using game::CurrencyMgr;
using game::FloorState;
using game::LocalSave;

namespace {
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr double kLargest = std::numeric_limits<double>::max();

// Warnings whose text names the key.
int WarningsNaming(std::string_view key) {
    int n = 0;
    for (const auto& line : platform::Log::Captured())
        if (line.level == platform::LogLevel::Warning &&
            line.text.find(std::string(key) + " ") != std::string::npos)
            ++n;
    return n;
}
}  // namespace

class SaveBoundsTest : public EconomyTest {
protected:
    int CeoLevel(int index) { return game::CEOMgr::Instance().GetInfo(index)->Lv(); }
    int ResearchLevel(int index) {
        for (auto type : {game::UpgradeType::Common, game::UpgradeType::Epic})
            for (game::UpgradeInfo* u : game::UpgradeMgr::Instance().GetTypeList(type))
                if (u->refUpgrade()->Index == index) return u->Lv();
        return -1;
    }
};

// Every int the save holds is read inside its table's range, with one warning naming the key.
TEST_F(SaveBoundsTest, IntsAreHeldToTheirTableRanges) {
    struct Case {
        const char* key;
        int32_t stored;
        int expected;
    };
    const Case cases[] = {
        {"FLOOR_LEVEL_1_1", kIntMin, 0},
        {"FLOOR_LEVEL_2_1", 1000, 25},
        {"FLOOR_PRESTIGE_LEVEL_2_1", 99, 2},
        {"FLOOR_PRESTIGE_LEVEL_3_1", -1, 0},
        {"CEOLv_1", -100, 0},
        {"CEOLv_2", kIntMax, 5},
        {"1_UpgradeLv", -100, 0},
        {"2_UpgradeLv", kIntMax, 10},
        {"HireCEOCount", -3, 0},
        {"BoostBackpack_1", -7, 0},
        {"CountMinute", kIntMax, game::SaveBounds::MAX_COUNT},
        {"AchievementState_1", 0, 1},
        {"AchievementCurValue_2", -5, 0},
    };
    for (const Case& c : cases) LocalSave::SetInt(c.key, c.stored);
    LocalSave::SetInt("FLOOR_LEVEL_3_1", 7);  // in range: kept, no warning
    Boot();
    // Read twice (the research list is read again on a reset): still one warning per key.
    game::UpgradeMgr::Instance().ResetAll();
    auto& ach = game::AchievementMgr::Instance();
    const int read[] = {
        Floor(1)->Level(),
        Floor(2)->Level(),
        Floor(2)->PrestigeLv(),
        Floor(3)->PrestigeLv(),
        CeoLevel(1),
        CeoLevel(2),
        ResearchLevel(1),
        ResearchLevel(2),
        game::CEOMgr::Instance().HireCount(),
        game::BoostMgr::Instance().GetInfo(1)->BoostBackpack(),
        game::TimeMgr::Instance().CountMinute(),
        static_cast<int>(ach.AllData()[0]->State()),
        ach.AllData()[1]->CurValue(),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(read[i], cases[i].expected);
        EXPECT_EQ(WarningsNaming(cases[i].key), 1);
    }
    EXPECT_EQ(Floor(3)->Level(), 7);
    EXPECT_EQ(WarningsNaming("FLOOR_LEVEL_3_1"), 0);
}

// The exploit: a floor level of -2147483648 made the upgrade price negative, so buying
// it added cash; negative CEO and research levels gave negative income.
TEST_F(SaveBoundsTest, LevelsFromTheSaveNeverMakePricesOrIncomeNegative) {
    LocalSave::SetInt("FLOOR_LEVEL_1_1", kIntMin);
    LocalSave::SetInt("CEOLv_1", -100);
    LocalSave::SetInt("3_UpgradeLv", -100);
    LocalSave::SetBigNumber("Gold", 4'992'000);
    Boot();
    auto& currency = CurrencyMgr::Instance();
    game::FloorInfo* f = Floor(1);
    EXPECT_EQ(f->State, FloorState::Lock);
    ASSERT_TRUE(f->TryUnlock(false, false));
    EXPECT_EQ(f->Level(), 1);
    EXPECT_GT(f->gain, 0.0);
    EXPECT_GT(f->GetPerSecondIncome(), 0.0);
    EXPECT_GE(f->GetUpgradeCost(), 0.0);
    const double before = currency.Gold();
    ASSERT_TRUE(f->TryUpgrade());
    EXPECT_LT(currency.Gold(), before);
}

// Money reads finite and not negative; a sum beyond the largest double stops there instead of
// becoming infinite and being saved as "0".
TEST_F(SaveBoundsTest, MoneyIsFiniteAndNotNegativeAndStopsAtTheLargestAmount) {
    struct Case {
        const char* key;
        const char* stored;
    };
    for (const Case& c : {Case{"Diamond", "-500"}, Case{"Factory_FACTORY_COIN_KEY2", "-1"}})
        LocalSave::SetString(c.key, c.stored);
    LocalSave::SetString("Gold", "1.79e308");
    LocalSave::SetString("Factory_FACTORY_COIN_KEY1", "1.79e308");
    Boot();
    auto& currency = CurrencyMgr::Instance();
    EXPECT_EQ(currency.Diamond(), 0.0);
    EXPECT_EQ(Factory(2)->Coin(), 0.0);
    EXPECT_EQ(WarningsNaming("Diamond"), 1);
    EXPECT_EQ(WarningsNaming("Factory_FACTORY_COIN_KEY2"), 1);
    EXPECT_EQ(currency.Gold(), 1.79e308);
    EXPECT_EQ(WarningsNaming("Gold"), 0);

    Factory(1)->CollectCoin();
    EXPECT_EQ(currency.Gold(), kLargest);
    double saved = 0;
    ASSERT_TRUE(game::Util::TryDoubleParse(LocalSave::GetString("Gold", ""), saved));
    EXPECT_EQ(saved, kLargest);
    // The pool fills again and overflows on its own too.
    Factory(1)->AddCoin(kLargest);
    Factory(1)->AddCoin(kLargest);
    EXPECT_EQ(Factory(1)->Coin(), kLargest);
    Factory(1)->SaveData();
    ASSERT_TRUE(
        game::Util::TryDoubleParse(LocalSave::GetString("Factory_FACTORY_COIN_KEY1", ""), saved));
    EXPECT_EQ(saved, kLargest);
    // Spending still works from the top.
    currency.MinusCoin(kLargest);
    EXPECT_EQ(currency.Gold(), 0.0);
    currency.SetDiamond(std::nan(""));
    EXPECT_EQ(currency.Diamond(), 0.0);
}

// Extreme stamps and levels from the save run without signed overflow (the UBSan build aborts on
// one), and the stamps read inside the clock's range.
TEST_F(SaveBoundsTest, ExtremeStampsAndLevelsAreHeldOnRead) {
    LocalSave::SetString("OfflineDate", "-9223372036854775808");
    LocalSave::SetString("FLOOR_UNLOCK_TIME_2_1", "-9223372036854775808");
    LocalSave::SetString("FLOOR_UNLOCK_TIME_3_1", "9223372036854775807");
    LocalSave::SetString("BoostTotalTime_Boost_x5", "9223372036854775807");
    LocalSave::SetString("BoostLastTime_Boost_x5", "-9223372036854775808");
    LocalSave::SetInt("1_UpgradeLv", kIntMax);
    Boot();
    auto& offline = game::OfflineMgr::Instance();
    EXPECT_EQ(offline.OfflineDate(), 0);
    offline.OnPause(false);
    EXPECT_EQ(offline.lastOffTime, 0);
    EXPECT_EQ(Floor(2)->State, FloorState::Lock);
    EXPECT_EQ(Floor(3)->UnlockTime(), game::SaveBounds::MAX_STAMP);
    EXPECT_EQ(Floor(3)->GetUnlockTimeProgress(), 0.f);
    game::BoostTimer* x5 = game::BoostMgr::Instance().GetTimer(game::BoostType::Boost_x5);
    EXPECT_EQ(x5->TotalTime(), game::SaveBounds::MAX_STAMP);
    EXPECT_EQ(x5->LastTime(), 0);
    x5->AddTime(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(x5->TotalTime(), game::SaveBounds::MAX_STAMP);
    x5->CountTime();
    for (const char* key : {"OfflineDate", "FLOOR_UNLOCK_TIME_2_1", "FLOOR_UNLOCK_TIME_3_1",
                            "BoostTotalTime_Boost_x5", "BoostLastTime_Boost_x5", "1_UpgradeLv"})
        EXPECT_EQ(WarningsNaming(key), 1) << key;
    EXPECT_EQ(ResearchLevel(1), 10);
    for (game::UpgradeInfo* u : game::UpgradeMgr::Instance().GetTypeList(game::UpgradeType::Common))
        EXPECT_TRUE(std::isfinite(u->GetCost()));
}

// The clock itself: readings outside the accepted range are held to it, so stamps never
// overflow and a clock before 1970 does not start every boost.
TEST_F(SaveBoundsTest, ClockReadingsAreHeldToTheAcceptedRange) {
    struct Case {
        double clock;
        int64_t stamp;
    };
    const int64_t lo = static_cast<int64_t>(platform::WallClock::MIN_SANE_SECONDS);
    const int64_t hi = static_cast<int64_t>(platform::WallClock::MAX_SANE_SECONDS);
    for (const Case& c : {Case{1e19, hi}, Case{1e308, hi}, Case{-1, lo}, Case{-1e19, lo},
                          Case{std::nan(""), lo}, Case{1'700'000'000.4, 1'700'000'000}}) {
        clock->Set(c.clock);
        EXPECT_EQ(game::TimeMgr::GetTimeStamp(true), c.stamp) << c.clock;
        EXPECT_EQ(game::TimeMgr::GetTimeStamp(false),
                  c.stamp * 1000 + (c.stamp == 1'700'000'000 ? 400 : 0))
            << c.clock;
    }
    clock->Set(-1);
    Boot();
    EXPECT_EQ(game::BoostMgr::Instance().GetTotalMul(), 1.f);
}

// The world shown must be a row of the world table, the factory one of that world's.
TEST_F(SaveBoundsTest, TheSavedWorldAndFactoryExist) {
    struct Case {
        int world, factory;
        int expectedWorld, expectedFactory;
    };
    for (const Case& c : {Case{555, 9, 100, 2}, Case{101, 1, 101, 3}, Case{100, 2, 100, 2}}) {
        SCOPED_TRACE(c.world * 100 + c.factory);
        game::ResetAllSingletons();
        LocalSave::SetInt("CUR_WORLD_ID_KEY", c.world);
        LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", c.factory);
        Boot();
        EXPECT_EQ(game::FactoryMgr::Instance().CurWorldID(), c.expectedWorld);
        EXPECT_EQ(game::FactoryMgr::Instance().CurFactoryID(), c.expectedFactory);
        EXPECT_NE(game::FactoryMgr::Instance().refWorld(), nullptr);
    }
}
