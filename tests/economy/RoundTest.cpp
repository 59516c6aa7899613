#include <fmt/format.h>

#include <cmath>

#include "EconomyFixture.h"
#include "config/RefUpgrade.h"
#include "economy/UpgradeInfo.h"
#include "progression/AchievementData.h"
#include "progression/AchievementInfo.h"
#include "shell/LocalSave.h"

using game::FactoryMgr;
using game::FloorState;
using game::SendType;

namespace {

// The fixture's last world is 101: factory 3, floors 21-23, so a round adds 10^3.
class RoundTest : public EconomyTest {
protected:
    // Boots, walks to world 101 and builds all of it.
    void BootAtTheLastWorld() {
        Boot();
        auto& mgr = FactoryMgr::Instance();
        Factory(1)->UnlockAll();
        Factory(2)->UnlockAll();
        mgr.EnterNextWorld();
        ASSERT_EQ(mgr.CurWorldID(), 101);
        Factory(3)->UnlockAll();
        ASSERT_TRUE(mgr.IsWorldComplete());
    }
    game::UpgradeInfo* Research(int index) { return game::UpgradeMgr::Instance().GetInfo(index); }
};

TEST_F(RoundTest, TheLastWorldsPortalStartsItsNextRoundFromNothing) {
    BootAtTheLastWorld();
    auto& mgr = FactoryMgr::Instance();
    EXPECT_EQ(mgr.RoundStep(), 3);
    ASSERT_TRUE(mgr.IsCanPortal());
    for (int lv = 1; lv < 25; ++lv) Floor(21)->UpgradeSuccess();
    Floor(21)->PrestigeUpgrade();
    Research(4)->SetLv(3);  // world 101's research
    Research(1)->SetLv(2);  // world 100's
    Research(5)->SetLv(1);  // epic, every world
    game::CurrencyMgr::Instance().SetGold(5000);
    auto& achievements = game::AchievementMgr::Instance();
    game::AchievementData* goal = achievements.GetInfo(101)->dataList[0].get();
    goal->AddValue(game::AchievementType::Product, 0, goal->GetCondition());
    goal->Complete();
    ASSERT_GT(achievements.GetProfit(101), 0.f);
    const game::AchievementState world100State =
        achievements.GetInfo(100)->dataList[0]->State();  // skipped when world 101 began

    MessageLog world(SendType::WorldChange), factory(SendType::FactoryChange);
    mgr.EnterNextWorld();
    EXPECT_EQ(mgr.CurWorldID(), 101);
    EXPECT_EQ(mgr.Round(), 1);
    EXPECT_EQ(game::LocalSave::GetInt(FactoryMgr::CUR_ROUND_KEY.Name(), -1), 1);
    EXPECT_EQ(mgr.CurFactoryID(), 3);
    EXPECT_EQ(world.count, 1);
    EXPECT_EQ(factory.count, 1);
    for (int id : {21, 22, 23}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Floor(id)->Level(), 0);
        EXPECT_EQ(Floor(id)->PrestigeLv(), 0);
        EXPECT_EQ(Floor(id)->UnlockTime(), 0);
        EXPECT_EQ(Floor(id)->State, FloorState::Lock);
        EXPECT_TRUE(Floor(id)->ProductInfoList().empty());
    }
    EXPECT_EQ(Factory(3)->FloorsPerSecondIncome, 0.0);
    EXPECT_FALSE(mgr.IsWorldComplete());
    EXPECT_FALSE(mgr.IsCanPortal() && mgr.IsWorldComplete());
    // Only the round's world starts again: its research, not the others', nor the epic items.
    EXPECT_EQ(Research(4)->Lv(), 0);
    EXPECT_EQ(Research(1)->Lv(), 2);
    EXPECT_EQ(Research(5)->Lv(), 1);
    EXPECT_EQ(Floor(1)->Level(), 1);
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), 5000);  // cash is kept
    // The world's achievements count again from nothing, and its multiplier with them.
    const game::AchievementData* again = achievements.GetInfo(101)->dataList[0].get();
    EXPECT_EQ(again->State(), game::AchievementState::Doing);
    EXPECT_EQ(again->CurValue(), 0);
    EXPECT_EQ(game::LocalSave::GetInt("AchievementCurValue_3", -1), 0);
    EXPECT_EQ(achievements.GetProfit(101), 0.f);
    EXPECT_EQ(Floor(21)->achieveProfit, 1.f);
    EXPECT_EQ(achievements.GetInfo(100)->dataList[0]->State(), world100State);
}

// Every figure of the round's world is its first-time figure times 10^(3 x round); other worlds
// and the first floor's free build are as they were.
TEST_F(RoundTest, EveryFigureOfTheRoundGrowsAPowerOfTenPerFloorOfTheWorld) {
    BootAtTheLastWorld();
    auto& mgr = FactoryMgr::Instance();
    Floor(22)->SetLevel(0);
    Floor(22)->State = FloorState::Lock;
    struct Figures {
        double gain1, upgrade1, build22, research, world100Gain;
    };
    auto read = [&] {
        return Figures{Floor(21)->GetGainAtLevel(1), Floor(21)->GetUpgradeCost(),
                       Floor(22)->GetUnlockCost(), Research(4)->GetCost(), Floor(1)->GetGain()};
    };
    const Figures first = read();
    ASSERT_GT(first.build22, 0.0);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Factory(3)->UnlockAll();
        mgr.EnterNextWorld();
        ASSERT_EQ(mgr.Round(), round);
        EXPECT_EQ(Floor(21)->GetUnlockCost(), 0.0);  // the world's first floor stays free
        Floor(21)->UpgradeSuccess();
        const double scale = std::pow(10.0, 3.0 * round);
        EXPECT_EQ(mgr.RoundScale(101), scale);
        EXPECT_EQ(mgr.RoundScale(100), 1.0);
        const Figures now = read();
        EXPECT_DOUBLE_EQ(now.gain1, first.gain1 * scale);
        EXPECT_DOUBLE_EQ(Floor(21)->GetGain(), first.gain1 * scale);
        EXPECT_DOUBLE_EQ(now.upgrade1, first.upgrade1 * scale);
        EXPECT_DOUBLE_EQ(now.build22, first.build22 * scale);
        EXPECT_DOUBLE_EQ(now.research, first.research * scale);
        EXPECT_EQ(now.world100Gain, first.world100Gain);
    }
}

// A restart reads the round back; a saved round beyond the last one offered reads as that one,
// with a warning.
TEST_F(RoundTest, TheRoundIsSavedAndReadBackWithinItsBounds) {
    struct Case {
        int saved;
        int expected;  // -1: the last round offered
        bool warned;
    };
    for (const Case c : {Case{2, 2, false}, Case{-4, 0, true}, Case{100000, -1, true}}) {
        SCOPED_TRACE(c.saved);
        game::ResetAllSingletons();
        platform::KeyValueStore::Install(nullptr);
        platform::Log::StartCapture();
        scene = std::make_unique<platform::Scene>("Test");
        platform::Scene::SetActive(scene.get());
        scene->CreateObject("Runner")->AddComponent<game::CoDelegator>();
        game::LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY.Name(), 101);
        game::LocalSave::SetInt(FactoryMgr::CUR_ROUND_KEY.Name(), c.saved);
        game::LocalSave::SetInt("FLOOR_LEVEL_21_3", 1);
        Boot();
        auto& mgr = FactoryMgr::Instance();
        const int expected = c.expected < 0 ? mgr.MaxRound() : c.expected;
        EXPECT_EQ(mgr.Round(), expected);
        const std::string warning =
            fmt::format("save value CUR_ROUND_KEY = {} is outside 0..{}; read as {}", c.saved,
                        mgr.MaxRound(), expected);
        EXPECT_EQ(Logged(platform::LogLevel::Warning, warning), c.warned);
        EXPECT_DOUBLE_EQ(Floor(21)->GetGain(), 20.0 * 1e20 * std::pow(10.0, 3.0 * expected));
    }
}

// The last round offered is the last whose dearest build price stays below 10^280; there the
// portal is gone and the portal press changes nothing.
TEST_F(RoundTest, TheRoundsEndBeforeTheDoubleDoes) {
    BootAtTheLastWorld();
    auto& mgr = FactoryMgr::Instance();
    const int last = mgr.MaxRound();
    ASSERT_GT(last, 10);
    game::LocalSave::SetInt(FactoryMgr::CUR_ROUND_KEY.Name(), last - 1);
    FactoryMgr::Instance().Clear();
    FactoryMgr::Instance().Init();  // a restart in the round before the last
    Factory(3)->UnlockAll();
    ASSERT_TRUE(mgr.IsCanPortal());
    mgr.EnterNextWorld();
    ASSERT_EQ(mgr.Round(), last);
    Floor(23)->SetLevel(0);
    Floor(23)->State = FloorState::Lock;
    const double dearest = Floor(23)->GetUnlockCost();
    EXPECT_LT(dearest, 1e280);
    EXPECT_GE(dearest * std::pow(10.0, mgr.RoundStep()), 1e280);  // one more round would not
    Factory(3)->UnlockAll();
    for (int lv = 1; lv < 25; ++lv) Floor(23)->UpgradeSuccess();
    for (int p = 0; p < 3; ++p) Floor(23)->PrestigeUpgrade();
    for (int lv = 1; lv < 24; ++lv) Floor(23)->UpgradeSuccess();
    EXPECT_TRUE(std::isfinite(Floor(23)->GetUpgradeCost()));
    EXPECT_TRUE(std::isfinite(mgr.FactoriesPerSecondIncome));
    EXPECT_FALSE(mgr.IsCanPortal());
    EXPECT_FALSE(mgr.IShowPortalworld());
    mgr.EnterNextWorld();
    EXPECT_EQ(mgr.Round(), last);
    EXPECT_EQ(Floor(23)->Level(), 24);
}

}  // namespace
