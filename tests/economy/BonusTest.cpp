/*
 * Checks the bonuses that change income: research, CEOs, timed boosts, offline pay, achievements
 * and the flyer's rewards. The tests boot the economy from small tables, drive the managers
 * directly or through Send messages, and compare floor gains, factory pools and balances with
 * figures worked out by hand. Changed tables, stored values and settings files are put in place
 * before Boot, because the managers start from them. Time moves in two ways: clock->Advance shifts
 * the wall clock that boosts and offline pay read, while PlayFrame runs frames of a given length.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "EconomyFixture.h"
#include "actions/PlayerActions.h"
#include "economy/BoostInfo.h"
#include "economy/BoostTimer.h"
#include "economy/CEOInfo.h"
#include "economy/UpgradeInfo.h"
#include "progression/AchievementData.h"
#include "shell/LocalSave.h"

using game::BoostMgr;
using game::BoostType;
using game::CEOMgr;
using game::CurrencyMgr;
using game::OfflineMgr;
using game::SendType;
using game::UpgradeMgr;

using BonusTest = EconomyTest;

TEST_F(BonusTest, ResearchPricesProfitsAndWorlds) {
    Boot();
    auto& upgrades = UpgradeMgr::Instance();
    game::UpgradeInfo* belts = upgrades.GetInfo(1);
    EXPECT_NEAR(belts->GetCost(), 186.0, 1e-4);
    belts->SetLv(1);
    EXPECT_NEAR(belts->GetCost(), 1720.0, 1e-3);
    game::UpgradeInfo* gems = upgrades.GetInfo(5);
    gems->SetLv(3);
    EXPECT_DOUBLE_EQ(gems->GetCost(), 80.0);
    belts->SetLv(4);
    // Four levels at 5% each give 0.2. GetProfitStr(0) shows this total, GetProfitStr(1) the step
    // of one level.
    EXPECT_FLOAT_EQ(upgrades.GetProfit(game::ProfitType::ConveyorSpeed), 0.2f);
    EXPECT_EQ(belts->GetProfitStr(0), "+20%");
    EXPECT_EQ(belts->GetProfitStr(1), "+5%");
    // World 100 lists the common research of worlds 100-102; epic items count everywhere.
    EXPECT_EQ(upgrades.GetTypeList(game::UpgradeType::Common).size(), 4u);
    // The 0.15 below is item 5's three levels at 0.05 each, so the two levels given to item 4 add
    // nothing to it while world 100 is current.
    upgrades.GetInfo(4)->SetLv(2);
    EXPECT_FLOAT_EQ(upgrades.GetProfit(game::ProfitType::ProductPrice), 0.15f);  // epic only

    // Buying through cash is a spend (a negative earn would take an earn mission below zero);
    // the floors re-read their multipliers.
    CurrencyMgr::Instance().SetGold(1e6);
    MessageLog mission(SendType::MissionValueAdd), refresh(SendType::ResearchRefresh);
    // Read before the purchase, because the price follows the level that Upgrade raises.
    const double price = belts->GetCost();
    belts->Upgrade(false);
    EXPECT_EQ(belts->Lv(), 5);
    // The new level is in the save straight after the purchase, without a SaveGame message.
    EXPECT_EQ(game::LocalSave::GetInt("1_UpgradeLv", 0), 5);
    EXPECT_EQ(refresh.count, 1);
    ASSERT_EQ(mission.count, 1);
    EXPECT_EQ(mission.payloads[0][0], 300);
    EXPECT_NEAR(mission.payloads[0][1], price, 1e-6);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), 1e6 - price, 1.0);  // cash is whole
    // Level 5 at 5% per level: 1 + 5 x 0.05 = 1.25. The floor holds a copy of the multiplier, so
    // this also shows that the refresh reached it.
    EXPECT_FLOAT_EQ(Floor(1)->ConveyorSpeedMul, 1.25f);
}

TEST_F(BonusTest, CEOHiringLevelsAndAdditions) {
    Boot();
    auto& ceos = CEOMgr::Instance();
    EXPECT_EQ(ceos.GetTypeAddition(game::CEOSkillType::Profits), 0.f);
    EXPECT_DOUBLE_EQ(ceos.GetHireCost(0), 0);
    ceos.RandomHire(false);  // first hire: free, always the first CEO
    EXPECT_EQ(ceos.HireCount(), 1);
    EXPECT_EQ(ceos.GetInfo(1)->Lv(), 1);
    // The first hire raises the price from 0 to 20 diamonds, which is why CanHire refuses until
    // the balance is set.
    EXPECT_DOUBLE_EQ(ceos.GetHireCost(0), 20);
    EXPECT_FALSE(ceos.CanHire(0));
    CurrencyMgr::Instance().SetDiamond(20);
    ceos.RandomHire(false);
    EXPECT_EQ(ceos.GetInfo(2)->Lv(), 1);  // the only candidate left
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);

    game::CEOInfo* ada = ceos.GetInfo(1);
    ada->SetLv(3);
    EXPECT_DOUBLE_EQ(ada->GetCost(), 14);
    ceos.GetInfo(2)->SetLv(2);
    // Levels were set directly, so the sums are rebuilt by hand before they are read: (3 + 2)
    // levels x 0.1 = 0.5.
    ceos.RefreshAddition();
    EXPECT_FLOAT_EQ(ceos.GetTypeAddition(game::CEOSkillType::Profits), 0.5f);
    CurrencyMgr::Instance().SetDiamond(100);
    // Levels 3 to 4 and 4 to 5 cost 14 and 16 diamonds, and level 5 is the maximum.
    ada->Upgrade(false);
    ada->Upgrade(false);
    EXPECT_TRUE(ada->IsMax());
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100 - 14 - 16);
    // Floors see the new addition through CEOUpgrade.
    Floor(1)->UpgradeSuccess();
    // Ada at level 5 and the second CEO at level 2 give 20 x (1 + 0.5 + 0.2) = 34.
    EXPECT_NEAR(Floor(1)->gain, 20 * (1 + 0.1 * 5 + 0.1 * 2), 1e-4);
}

TEST_F(BonusTest, WeightedHireWalksTheCandidates) {
    // Replaces the whole CEO table. A is taken by the first hire, which leaves B and C to be drawn
    // with weights 30 and 70.
    tables["ceo"] =
        "c\nIndex\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName\n"
        "1\tA\t1\t1\t10\ta\td\t0\tb\n2\tB\t1\t30\t10\ta\td\t0\tb\n3\tC\t2\t70\t10\ta\td\t0\tb\n";
    Boot();
    auto& ceos = CEOMgr::Instance();
    ceos.RandomHire(false);  // the first CEO
    ceos.SetHireCount(2);    // later hires draw by weight
    // Over many seeds, the 30/70 weights pick B about 30 % of the time.
    int picksB = 0;
    for (int seed = 0; seed < 200; ++seed) {
        // A hired CEO leaves the candidates, so both go back to level 0 before each draw.
        ceos.GetInfo(2)->SetLv(0);
        ceos.GetInfo(3)->SetLv(0);
        platform::Random::Seed(seed);
        ceos.RandomHire(true);
        // B's level is 1 if this draw hired B and 0 if it hired C, so the sum counts B's hires.
        picksB += ceos.GetInfo(2)->Lv();
    }
    // 60 of 200 are expected with a standard deviation of about 6.5. The bounds lie 25 away on
    // either side, wide enough for chance but too narrow for an even split, which would give about
    // 100.
    EXPECT_GT(picksB, 35);
    EXPECT_LT(picksB, 85);
}

TEST_F(BonusTest, BoostTimersAddUpAndExpire) {
    Boot();
    auto& boosts = BoostMgr::Instance();
    const int64_t t0 = game::TimeMgr::GetTimeStamp(true);
    boosts.AddBoost(1, true, false);  // x2, 3600 s
    EXPECT_EQ(boosts.GetTimer(BoostType::Boost_x2)->TotalTime(), t0 + 3600);
    // The boost went straight into its timer and left nothing in the backpack.
    EXPECT_EQ(boosts.GetInfo(1)->BoostBackpack(), 0);
    clock->Advance(600);
    boosts.AddBoost(1, true, false);
    // A second boost extends the running end time instead of restarting from now: t0 + 3600 +
    // 3600, not t0 + 600 + 3600.
    EXPECT_EQ(boosts.GetTimer(BoostType::Boost_x2)->TotalTime(), t0 + 7200);
    boosts.AddBoost(2, true, false);  // x5, 600 s
    // Multipliers of different boosts add up, 2 + 5 = 7, and do not multiply to 10.
    EXPECT_FLOAT_EQ(boosts.GetTotalMul(), 7.f);
    EXPECT_EQ(boosts.GetBoostMulDes().value_or(""), "x7");
    MessageLog mul(SendType::TotalBoostMulChange);
    // One second past the x5 boost's 600 s. The x2 boost still runs, so the total falls from 7 to
    // 2 and is announced once.
    clock->Advance(601);
    PlayFrame(1.1f);
    EXPECT_FLOAT_EQ(boosts.GetTotalMul(), 2.f);
    EXPECT_EQ(mul.count, 1);
    boosts.AddBoost(99, true, false);  // no such row: nothing
    game::BoostInfo* info = boosts.GetInfo(3);
    // The backpack holds none of this boost, so using one only logs the shortage.
    info->Use(1);
    EXPECT_TRUE(platform::Log::ContainsText("Not much boost_3"));
}

TEST_F(BonusTest, ExpiredWhileAwayIsOffAtStart) {
    // Stored before Boot, since the timers take their end times from the save at start. An end
    // time already past must give neither a multiplier nor a description.
    game::LocalSave::SetTimeStamp("BoostTotalTime_Boost_x2", 1'699'999'000);
    Boot();
    EXPECT_FLOAT_EQ(BoostMgr::Instance().GetTotalMul(), 1.f);
    EXPECT_FALSE(BoostMgr::Instance().GetBoostMulDes().has_value());
}

TEST_F(BonusTest, OfflineStretchesWithBoosts) {
    Boot();
    auto& offline = OfflineMgr::Instance();
    auto& boosts = BoostMgr::Instance();
    // Arguments are income per second and seconds away; without a boost the reward is simply 10 x
    // 300.
    EXPECT_DOUBLE_EQ(offline.CountBoostReward(10, 300), 3000);
    const int64_t now = game::TimeMgr::GetTimeStamp(true);
    auto* x2 = boosts.GetTimer(BoostType::Boost_x2);
    auto* x4 = boosts.GetTimer(BoostType::Boost_x4);
    // Both timers are set by hand so that they overlap: x2 ends after 100 s and x4 after 300 s,
    // counted from the same moment.
    x2->SetLastTime(now);
    x2->SetTotalTime(now + 100);
    x4->multiple = 4.f;
    x4->SetLastTime(now);
    x4->SetTotalTime(now + 300);
    auto dic = boosts.GetUseTimeDic();
    ASSERT_EQ(dic.size(), 2u);
    EXPECT_EQ(dic[0], (std::pair<float, int64_t>{2.f, 100}));
    // Split at each boost's end: 100 s at 2 + 4, 200 s at 4 and the last 200 s at the plain rate,
    // 600 + 800 + 200 = 1600.
    EXPECT_DOUBLE_EQ(offline.CountBoostReward(1, 500), 6 * 100 + 4 * 200 + 200);
    // An absence that ends inside the x4 stretch is cut there: 100 s at 6 and 150 s at 4 make
    // 1200.
    EXPECT_DOUBLE_EQ(offline.CountBoostReward(1, 250), 6 * 100 + 4 * 150);
    x4->SetTotalTime(0);
    EXPECT_DOUBLE_EQ(offline.CountBoostReward(1, 300), 2 * 100 + 200);
}

TEST_F(BonusTest, OfflineTimeIsCappedAndPaidIntoThePools) {
    Boot();
    auto& offline = OfflineMgr::Instance();
    Floor(1)->UpgradeSuccess();  // 20/3 per second
    MessageLog gain(SendType::OfflineTimeGain);
    offline.OnPause(false);  // first launch: nothing stored
    EXPECT_EQ(gain.payloads.back(), std::vector<double>{0});
    offline.OnPause(true);
    clock->Advance(7200);
    offline.OnPause(false);
    // Two hours away are cut to the 300 s cap, and the message carries the capped time.
    EXPECT_EQ(gain.payloads.back(), std::vector<double>{300});
    EXPECT_TRUE(platform::Log::ContainsText("OffTime :300"));
    // The pool receives a tenth of the offline income: 20/3 x 300 x 0.1 = 200.
    EXPECT_NEAR(Factory(1)->Coin(), 20.0 / 3.0 * 300 * 0.1, 0.5);
    offline.OnPause(true);
    clock->Advance(-50);  // clock set back: no reward
    const double before = Factory(1)->Coin();
    offline.OnPause(false);
    EXPECT_EQ(Factory(1)->Coin(), before);
}

TEST_F(BonusTest, AchievementsCountCollectAndSkip) {
    Boot();
    auto& achievements = game::AchievementMgr::Instance();
    auto all = achievements.AllData();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->GetCondition(), 150);
    EXPECT_EQ(all[2]->GetCondition(), 3);
    MessageLog can(SendType::AchievementCanComplete), profit(SendType::AchievementProfitChange);
    // Twelve messages against a requirement of 10: the two extra ones must neither raise the count
    // nor announce completion again.
    for (int i = 0; i < 12; ++i)
        game::Send::SendMsg(SendType::AddAchievement,
                            {game::AchievementType::Product, int32_t{1}, int32_t{1}});
    EXPECT_EQ(all[0]->CurValue(), 10);  // stops at its requirement
    EXPECT_EQ(all[1]->CurValue(), 0);   // product 2 only
    EXPECT_EQ(can.count, 1);
    EXPECT_EQ(achievements.GetCanCompleteCount(), 1);
    all[0]->Complete();
    EXPECT_FLOAT_EQ(achievements.GetProfit(100), 0.5f);
    EXPECT_EQ(profit.count, 1);
    EXPECT_EQ(achievements.GetDataList().size(), 3u);
    // A profit below 1 leaves the floors' multiplier at 1 (they keep the larger).
    EXPECT_FLOAT_EQ(Floor(1)->achieveProfit, 1.f);

    game::Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(game::LocalSave::GetInt("AchievementCurValue_1", -1), 10);
    // The achievement still open is marked Skip when the world is left, while the collected one
    // keeps its state. The list then shows only the new world's single entry.
    Factory(1)->UnlockAll();
    Factory(2)->UnlockAll();
    game::FactoryMgr::Instance().SetCurFactoryID(2);
    game::FactoryMgr::Instance().EnterNextWorld();
    EXPECT_EQ(all[1]->State(), game::AchievementState::Skip);
    EXPECT_EQ(all[0]->State(), game::AchievementState::Complete);
    EXPECT_EQ(achievements.GetDataList().size(), 1u);
}

TEST_F(BonusTest, OfflineRewardCountsARunningBoostOnce) {
    Boot();
    Floor(1)->UpgradeSuccess();                     // 20/3 per second
    BoostMgr::Instance().AddBoost(1, true, false);  // x2 for an hour
    OfflineMgr::Instance().OnPause(true);
    game::Send::SendMsg(SendType::SaveGame);  // the boost's last-seen time
    clock->Advance(7200);
    OfflineMgr::Instance().OnPause(false);
    // 200 doubled is 400. A pool multiplies ordinary payments by the running boost, so applying it
    // again to an offline reward that already holds it would give 800.
    EXPECT_NEAR(Factory(1)->Coin(), 20.0 / 3.0 * 300 * 0.1 * 2, 0.5);
}

// Leaving while the flyer's speed boost runs: the boost's timer waits for the return, so the
// absence is paid at the floors' own rate (the pools and the offline window alike), and the boost
// still has its five minutes afterwards.
TEST_F(BonusTest, TimeAwayIsPaidWithoutASpeedBoostLeftRunning) {
    Boot();
    auto& mgr = game::FactoryMgr::Instance();
    auto& offline = OfflineMgr::Instance();
    Floor(1)->UpgradeSuccess();  // 20/3 per second
    mgr.OpenBoost();
    PlayFrame(10.f);
    // Speed x3 turns 20/3 into 20 per second. Paying the absence from this figure would give three
    // times the expected reward.
    ASSERT_NEAR(mgr.FactoriesPerSecondIncome, 20.0, 1e-3);  // the figure holds the boost
    const double before = Factory(1)->Coin();
    offline.OnPause(true);
    clock->Advance(7200);
    offline.OnPause(false);
    EXPECT_NEAR(Factory(1)->Coin() - before, 20.0 / 3.0 * 300 * 0.1, 0.5);
    // The offer is the full offline income, 2000, while the pool above received a tenth of it.
    EXPECT_NEAR(game::actions::OfflineOffer(), 20.0 / 3.0 * 300, 0.5);
    EXPECT_TRUE(mgr.BoostOpen);
    // Only the 10 s of play are taken from the 300 s; the two hours away are not.
    EXPECT_EQ(mgr.GetBoostTime(), 290);
}

// The speed boost's factor and length come from the publisher settings.
TEST_F(BonusTest, SpeedBoostFollowsThePublisherSettings) {
    // The settings file has to exist before Boot for its values to take the place of the usual x3
    // and 300 s.
    std::filesystem::create_directories(root / "SDKBundle");
    std::ofstream(root / "SDKBundle" / "Settings.json")
        << R"({"speedBoostMul": 2, "speedBoostSeconds": 60})";
    Boot();
    auto& mgr = game::FactoryMgr::Instance();
    Floor(1)->UpgradeSuccess();
    mgr.OpenBoost();
    EXPECT_NEAR(mgr.FactoriesPerSecondIncome, 2.0 * 20.0 / 3.0, 1e-3);
    EXPECT_FLOAT_EQ(mgr.MaxBoostTime(), 60.f);
    for (int i = 0; i < 61; ++i) PlayFrame(1.f);
    EXPECT_FALSE(mgr.BoostOpen);
    EXPECT_NEAR(mgr.FactoriesPerSecondIncome, 20.0 / 3.0, 1e-3);
}

TEST_F(BonusTest, CollectedProfitsAddUpAndCountsWaitForASave) {
    // ProductID 0 matches any product, so the messages for product 7 count towards all three rows.
    // The first two need 2 and the third needs 50, which keeps it open.
    tables["achievement"] =
        "a\nIndex\tWorldID\tAchievementType\tDesc\tProductID\tCondition\tProfit\tDifficulty\n"
        "1\t100\tProduct\td\t0\t2\t0.5\t1\n2\t100\tProduct\td\t0\t2\t1\t1\n"
        "3\t100\tProduct\td\t0\t50\t1\t1\n";
    Boot();
    auto& achievements = game::AchievementMgr::Instance();
    for (int i = 0; i < 2; ++i)
        game::Send::SendMsg(SendType::AddAchievement,
                            {game::AchievementType::Product, int32_t{7}, int32_t{1}});
    MessageLog profit(SendType::AchievementProfitChange);
    auto all = achievements.AllData();
    all[0]->Complete();
    all[1]->Complete();
    // Collected profits are summed, 0.5 + 1 = 1.5. That exceeds 1, so the floors take it as their
    // multiplier.
    EXPECT_FLOAT_EQ(achievements.GetProfit(100), 1.5f);
    EXPECT_EQ(profit.count, 2);
    EXPECT_FLOAT_EQ(Floor(1)->achieveProfit, 1.5f);
    game::Send::SendMsg(SendType::SaveGame);
    // Sent after the save, so this third count lives only in memory and is gone after the restart
    // below.
    game::Send::SendMsg(SendType::AddAchievement,
                        {game::AchievementType::Product, int32_t{7}, int32_t{1}});
    EXPECT_EQ(all[2]->CurValue(), 3);

    // A restart without a save: the counts fall back, the collected states stay.
    game::ResetAllSingletons();
    Boot();
    // Fetched again because the old list came from the manager that existed before the reset.
    all = game::AchievementMgr::Instance().AllData();
    EXPECT_EQ(all[0]->State(), game::AchievementState::Complete);
    EXPECT_EQ(all[2]->CurValue(), 2);
    EXPECT_FLOAT_EQ(game::AchievementMgr::Instance().GetProfit(100), 1.5f);
}

// The flyer's one draw: a timed reward that runs is never offered, every other kind comes, and
// coins carry five minutes of income fixed at the draw.
TEST_F(BonusTest, TheFlyersDrawLeavesOutRunningBonuses) {
    Boot();
    using game::FlyRewardType;
    auto& mgr = game::FactoryMgr::Instance();
    mgr.FactoriesPerSecondIncome = 0.0;
    // Without income there is no offer of any kind, not even a timed reward.
    EXPECT_FALSE(BoostMgr::DrawFlyOffer()) << "offered with nothing earned";
    mgr.FactoriesPerSecondIncome = 2.5;
    struct Case {
        bool boost, autoCollect;
        std::set<FlyRewardType> kinds;
    };
    const Case cases[] = {
        {false, false, {FlyRewardType::Coin, FlyRewardType::Boost, FlyRewardType::AutoCollect}},
        {true, false, {FlyRewardType::Coin, FlyRewardType::AutoCollect}},
        {false, true, {FlyRewardType::Coin, FlyRewardType::Boost}},
        {true, true, {FlyRewardType::Coin}},
    };
    for (const Case& c : cases) {
        mgr.BoostOpen = c.boost;
        mgr.AutoCollect = c.autoCollect;
        std::set<FlyRewardType> seen;
        // The draw is random, so it is repeated often enough for every allowed kind to turn up;
        // the set comparison fails on a missing kind as well as on a forbidden one.
        for (int i = 0; i < 200; ++i) {
            const auto offer = BoostMgr::DrawFlyOffer();
            ASSERT_TRUE(offer);
            seen.insert(offer->type);
            // 2.5 per second x 300 s = 750. Offers of the other kinds carry no coins.
            EXPECT_EQ(offer->coinReward, offer->type == FlyRewardType::Coin ? 750.0 : 0.0);
        }
        EXPECT_EQ(seen, c.kinds) << c.boost << c.autoCollect;
    }
}

// The flyer is drawn when it is announced, with or without a main screen to show it; with
// nothing earned none is announced and the next comes an interval later.
TEST_F(BonusTest, TheModelAnnouncesTheFlyerWithItsOffer) {
    Boot();
    auto& boosts = BoostMgr::Instance();
    auto& mgr = game::FactoryMgr::Instance();
    MessageLog shown(SendType::ShowFlyReward);
    // Jumps over the waiting time by pushing the elapsed counter far past any interval, then lets
    // the manager update.
    auto dueFrame = [&] {
        boosts.curShowFlyTime = 1e6f;  // the interval is up
        Frame();
        boosts.Update();
    };
    mgr.FactoriesPerSecondIncome = 0.0;
    dueFrame();
    EXPECT_EQ(shown.count, 0);
    EXPECT_FALSE(boosts.IsShowFly);
    EXPECT_FALSE(boosts.flyOffer());
    // The counter restarts even when nothing was announced; otherwise the flyer would be due again
    // on each following update.
    EXPECT_LT(boosts.curShowFlyTime, 1.f) << "the next flyer waits a whole interval";
    mgr.FactoriesPerSecondIncome = 2.5;
    dueFrame();
    ASSERT_EQ(shown.count, 1);
    ASSERT_TRUE(boosts.flyOffer());
    EXPECT_TRUE(boosts.IsShowFly);
    // Hiding the flyer drops the offer together with the shown flag, so a stale reward cannot be
    // claimed later.
    game::Send::SendMsg(SendType::HideFlyReward);
    EXPECT_FALSE(boosts.flyOffer());
    EXPECT_FALSE(boosts.IsShowFly);
}
