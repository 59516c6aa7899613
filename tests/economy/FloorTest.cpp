#include <cmath>

#include "EconomyFixture.h"
#include "economy/ProductInfo.h"
#include "economy/UpgradeInfo.h"
#include "shell/LocalSave.h"

using game::CurrencyMgr;
using game::FactoryMgr;
using game::FloorInfo;
using game::FloorState;
using game::SendType;

using FloorTest = EconomyTest;

TEST_F(FloorTest, NewGameFloorIsLockedAndEarnsNothing) {
    Boot();
    FloorInfo* f = Floor(1);
    EXPECT_EQ(f->Level(), 0);
    EXPECT_EQ(f->State, FloorState::Lock);
    EXPECT_EQ(f->gain, 0.0);
    EXPECT_EQ(f->productTime, 0.f);
    EXPECT_EQ(f->GetPerSecondIncome(), 0.0);
    EXPECT_EQ(f->GetUnlockCost(), 0.0);  // the first floor of the game is free
}

TEST_F(FloorTest, StoredStateDecidesTheInitialState) {
    game::LocalSave::SetString("FLOOR_UNLOCK_TIME_2_1", "1699999000");
    game::LocalSave::SetInt("FLOOR_LEVEL_3_1", 4);
    Boot();
    EXPECT_EQ(Floor(2)->State, FloorState::WaitCutDown);
    EXPECT_EQ(Floor(3)->State, FloorState::Unlock);
    EXPECT_EQ(Floor(3)->CurStepLevel, 5);
    EXPECT_EQ(Floor(11)->State, FloorState::Lock);
}

TEST_F(FloorTest, GainAndPriceFormulas) {
    tables["floor"] += "10\t1\t1\t10\tHamster\t1\tBattery\t1\n";
    Boot();
    struct Case {
        int floor;
        int level;
        double gain;
        double upgrade;
    };
    // gain = 10^(id-1) * (7*(lv-1)+10) * 2; upgrade = 10^id * 4 * GrindRate * 3 * lv
    const Case cases[] = {{1, 1, 20, 120},
                          {1, 3, 48, 360},
                          {2, 1, 200, 1200},
                          {3, 25, 100 * 178 * 2, 1000.0 * 12 * 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor * 100 + c.level);
        FloorInfo* f = Floor(c.floor);
        f->SetLevel(c.level);
        f->RefreshData();
        EXPECT_DOUBLE_EQ(f->gain, c.gain);
        EXPECT_DOUBLE_EQ(f->GetUpgradeCost(), c.upgrade);
        EXPECT_FLOAT_EQ(f->productTime, 3.f);
    }
    EXPECT_DOUBLE_EQ(Floor(2)->GetUnlockCost(), 8000);  // 10^3 * 2 * (1*3+1)
    // First floor of a factory that is not the world's start factory pays its build price.
    EXPECT_DOUBLE_EQ(Floor(11)->GetUnlockCost(), 1e12 * 2 * 4);
    // A prestige doubles gain and upgrade price.
    Floor(1)->SetLevel(25);
    Floor(1)->PrestigeUpgrade();
    EXPECT_EQ(Floor(1)->Level(), 1);
    EXPECT_DOUBLE_EQ(Floor(1)->gain, 40);
    EXPECT_DOUBLE_EQ(Floor(1)->GetUpgradeCost(), 240);
}

TEST_F(FloorTest, StepLevels) {
    struct Case {
        int lv, index, pre, next;
    };
    for (const Case& c :
         {Case{0, 0, 0, 1}, Case{7, 2, 5, 10}, Case{24, 4, 15, 25}, Case{25, 5, 25, 25}}) {
        int pre = -1, next = -1;
        EXPECT_EQ(FactoryMgr::GetStepLv(c.lv, pre, next), c.index) << c.lv;
        EXPECT_EQ(pre, c.pre) << c.lv;
        EXPECT_EQ(next, c.next) << c.lv;
    }
    Boot();
    FloorInfo* f = Floor(1);
    struct Show {
        int lv, step;
        float progress;
    };
    for (const Show& s : {Show{0, 1, 0.f}, Show{4, 1, 0.8f}, Show{15, 4, 0.f}, Show{16, 4, 0.1f},
                          Show{20, 4, 0.5f}, Show{25, 5, 1.f}}) {
        f->SetLevel(s.lv);
        EXPECT_EQ(f->GetShowStep(), s.step) << s.lv;
        EXPECT_FLOAT_EQ(f->GetStepProgress(), s.progress) << s.lv;
    }
}

TEST_F(FloorTest, ProductionOnePerIntervalRemainderKeptAndPaidOnArrival) {
    Boot();
    FloorInfo* f = Floor(1);
    ASSERT_TRUE(f->TryUnlock(false, false));  // free, no build time: opens at once
    EXPECT_EQ(f->Level(), 1);
    MessageLog earn(SendType::FloorEarnCoin), made(SendType::AddAchievement);
    // Interval 3 s: a product starts when the summed frame time reaches 3 s.
    for (int i = 0; i < 179; ++i) PlayFrame();
    EXPECT_EQ(made.count, 0);
    PlayFrame();
    PlayFrame();
    EXPECT_EQ(made.count, 1);
    EXPECT_EQ(f->ProductInfoList().size(), 1u);
    // It travels 3 s, then pays its gain once into the factory pool.
    int frames = 0;
    while (earn.count == 0 && frames < 400) {
        PlayFrame();
        ++frames;
    }
    EXPECT_EQ(earn.count, 1);
    EXPECT_NEAR(frames, 179, 2);
    EXPECT_DOUBLE_EQ(Factory(1)->Coin(), 20);
    game::ProductInfo* p = Factory(1)->TotalProductList().front().get();
    EXPECT_EQ(p->SID, "Product_0");
    EXPECT_EQ(p->State, game::ItemState::None);
    EXPECT_EQ(p->floorInfo, nullptr);

    // Speed boost (x3): interval 1 s. The time past a product counts towards the next one.
    FactoryMgr::Instance().OpenBoost();
    f->curTime = 0.f;
    const int before = made.count;
    PlayFrame(0.2f);
    PlayFrame(0.2f);
    EXPECT_EQ(made.count, before);
    PlayFrame(0.9f);  // 0.4+0.9 = 1.3 s of 1 s: one product, 0.3 s kept
    EXPECT_EQ(made.count, before + 1);
    EXPECT_NEAR(f->curTime, 0.9f, 1e-5f);  // in boosted time: 0.3 s x 3
    PlayFrame(0.75f);  // 0.3+0.75 = 1.05 s: the next one
    EXPECT_EQ(made.count, before + 2);
    // A frame covering several intervals makes each of them.
    f->curTime = 0.f;
    PlayFrame(2.5f);
    EXPECT_EQ(made.count, before + 4);
    EXPECT_NEAR(f->curTime, 1.5f, 1e-5f);
}

// What a floor earns does not depend on the frame rate: the same ten minutes of play at frame
// times from 144 fps to 4 fps pay the same into the factory pool (the time past each product
// counts towards the next, instead of being lost once a product).
TEST_F(FloorTest, IncomeDoesNotDependOnTheFrameTime) {
    // Level 25 runs at speed 10: a product every 0.3 s, so frames of 0.1 s or more end past
    // most products.
    tables["product"] += "25\t10\n";
    Boot();
    FloorInfo* f = Floor(1);
    ASSERT_TRUE(f->TryUnlock(false, false));
    f->SetLevel(25);
    f->RefreshData();
    ASSERT_NEAR(f->productTime, 0.3f, 1e-6f);
    for (int i = 0; i < 600; ++i) PlayFrame();  // the belt full: products arrive as they start
    const float frameTimes[] = {1.f / 60.f, 1.f / 144.f, 1.f / 30.f, 0.1f, 0.25f, 0.4f};
    constexpr double kSeconds = 600.0;
    double reference = 0.0;
    for (const float dt : frameTimes) {
        const double before = Factory(1)->Coin();
        const auto frames = static_cast<int>(std::lround(kSeconds / dt));
        for (int i = 0; i < frames; ++i) PlayFrame(dt);
        const double earned = Factory(1)->Coin() - before;
        if (reference == 0.0) reference = earned;
        EXPECT_NEAR(earned / reference, 1.0, 0.005) << "frame time " << dt;
    }
    // 600 s / 0.3 s products of gain 2 * (7 * 24 + 10) = 356.
    EXPECT_NEAR(reference, 2000 * 356.0, 356.0 * 3);
}

TEST_F(FloorTest, ResearchMultipliersOnlyOnTheFirstThreeFloors) {
    tables["floor"] += "4\t1\t1\t10\tHamster\t1\tBattery\t1\n";
    Boot();
    auto& upgrades = game::UpgradeMgr::Instance();
    upgrades.GetInfo(2)->SetLv(2);  // Efficiency +50 %
    upgrades.GetInfo(3)->SetLv(4);  // Revenue +100 %
    FactoryMgr::Instance().RefreshProfit();
    Floor(1)->SetLevel(1);
    Floor(1)->RefreshData();
    EXPECT_FLOAT_EQ(Floor(1)->efficiencyMul, 1.5f);
    EXPECT_FLOAT_EQ(Floor(1)->productTime, 2.f);  // efficiency shortens the interval
    EXPECT_DOUBLE_EQ(Floor(1)->gain, 40);
    EXPECT_FLOAT_EQ(Floor(4)->efficiencyMul, 1.f);
    EXPECT_FLOAT_EQ(Floor(4)->revenueMul, 1.f);
}

TEST_F(FloorTest, BuildTimerSkipAndOpen) {
    Boot();
    auto& currency = CurrencyMgr::Instance();
    Floor(1)->TryUnlock(false, false);
    currency.SetGold(8000);
    FloorInfo* f = Floor(2);
    EXPECT_FLOAT_EQ(f->TotalUnlockTime, 10.f);
    EXPECT_FALSE(f->TrySkipUnlockTime(game::UnLockType::AD));  // no timer yet: nothing changes
    EXPECT_FALSE(f->TryUnlock(false, false));                  // starts the timer
    EXPECT_EQ(f->State, FloorState::WaitCutDown);
    EXPECT_EQ(currency.Gold(), 0);
    EXPECT_EQ(f->UnlockTime(), game::TimeMgr::GetTimeStamp(true));

    clock->Advance(150);  // progress 0.25 of 10 minutes
    EXPECT_DOUBLE_EQ(f->GetSkipUnlockTimeCost(), 40);
    clock->Advance(420);  // 0.95
    EXPECT_DOUBLE_EQ(f->GetSkipUnlockTimeCost(), 5);

    currency.SetDiamond(5);
    EXPECT_TRUE(f->TrySkipUnlockTime(game::UnLockType::Diamond));
    EXPECT_EQ(currency.Diamond(), 0);
    EXPECT_EQ(f->State, FloorState::CompleteCutDown);
    // Opening charges the build price again; without the cash it stays complete.
    EXPECT_FALSE(f->TryUnlock(false, false));
    EXPECT_EQ(f->State, FloorState::CompleteCutDown);
    currency.SetGold(8000);
    EXPECT_TRUE(f->TryUnlock(false, false));
    EXPECT_EQ(f->Level(), 1);
    EXPECT_EQ(f->UnlockTime(), 0);
}

TEST_F(FloorTest, TimerRunsOnTheWallClockAndAClockSetBackPaysNothing) {
    Boot();
    CurrencyMgr::Instance().SetGold(8000);
    FloorInfo* f = Floor(2);
    f->TryUnlock(false, false);
    // Ten minutes: the timer, the panel's countdown and the auto-player read the same seconds.
    clock->Advance(150);
    PlayFrame(0.1f);
    EXPECT_NEAR(f->UnlockSecondsLeft(), 450.0, 1.0);
    clock->Advance(-150 - 3600);
    PlayFrame(1.1f);
    EXPECT_EQ(f->State, FloorState::WaitCutDown);
    EXPECT_FLOAT_EQ(f->GetUnlockTimeProgress(), 0.f);
    EXPECT_NEAR(f->UnlockSecondsLeft(), 600.0, 1e-6);
    clock->Advance(3600 + 600);
    PlayFrame(1.1f);
    EXPECT_EQ(f->State, FloorState::CompleteCutDown);
}

TEST_F(FloorTest, FirstFloorOfAFactoryOpensItselfWhenItsTimerEnds) {
    tables["floor"] =
        "f\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel"
        "\n"
        "1\t1\t1\t1\tHamster\t1\tBattery\t1\n2\t1\t1\t1\tHamster\t1\tBattery\t1\n";
    Boot();
    FloorInfo* f = Floor(1);
    EXPECT_FALSE(f->TryUnlock(false, false));
    clock->Advance(61);
    PlayFrame(1.1f);
    EXPECT_EQ(f->State, FloorState::Unlock);
    EXPECT_EQ(f->Level(), 1);
}

TEST_F(FloorTest, UnlockMessagesAndRatingPoint) {
    Boot();
    MessageLog unlocked(SendType::UnlockFloorSuccess), missions(SendType::MissionValueAdd),
        rate(SendType::ShowRate);
    FloorInfo* f = Floor(1);
    f->TryUnlock(false, false);
    EXPECT_EQ(unlocked.count, 1);
    // UnlockFactory (1), ReachFloorAny (3), ReachFloor (2): amounts and factors.
    // The (free) build price is spent, then UnlockFactory (1), ReachFloorAny (3), ReachFloor (2).
    ASSERT_EQ(missions.count, 4);
    EXPECT_EQ(missions.payloads[0], (std::vector<double>{300, 0, 0}));
    EXPECT_EQ(missions.payloads[1], (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(missions.payloads[2], (std::vector<double>{3, 1, 0}));
    EXPECT_EQ(missions.payloads[3], (std::vector<double>{2, 1, 1}));
    CurrencyMgr::Instance().SetGold(1e9);
    f->TryUpgrade();
    f->TryUpgrade();
    EXPECT_EQ(rate.count, 3);  // every level of floor 1 while floor 2 is unbuilt
    EXPECT_EQ(rate.payloads.back(), (std::vector<double>{1, 3}));
}

TEST_F(FloorTest, PrestigeLimitIsThePosition) {
    Boot();
    Floor(1)->SetPrestigeLv(1);
    EXPECT_TRUE(Floor(1)->IsPrestigeMax());
    Floor(3)->SetPrestigeLv(2);
    EXPECT_FALSE(Floor(3)->IsPrestigeMax());
}

// Skipping moves the timer start back by the whole build time, so the check right after it
// completes the timer also when CEO skills make the build time a fraction of a second.
TEST_F(FloorTest, SkipCompletesTheTimerForFractionalBuildTimes) {
    tables["floor"] =
        "f\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\t"
        "TipModel\n1\t1\t1\t0\tHamster\t1\tBattery\t1\n2\t1\t1\t1\tHamster\t1\tBattery\t1\n"
        "3\t1\t1\t2\tHamster\t1\tBattery\t1\n4\t1\t1\t7\tHamster\t1\tBattery\t1\n";
    tables["ceoskill"] = "skills\nIndex\tCEOSkillType\tDesc\tAdd\n1\tFloorTime\td\t-0.1\n";
    game::LocalSave::SetInt("CEOLv_1", 3);  // build times x 0.7
    Boot();
    CurrencyMgr::Instance().SetGold(1e9);
    for (int id : {2, 3, 4}) {
        SCOPED_TRACE(id);
        FloorInfo* f = Floor(id);
        EXPECT_FALSE(f->TryUnlock(false, false));
        ASSERT_EQ(f->State, FloorState::WaitCutDown);
        EXPECT_TRUE(f->TrySkipUnlockTime(game::UnLockType::AD));
        EXPECT_EQ(f->State, FloorState::CompleteCutDown);
        EXPECT_FLOAT_EQ(f->GetUnlockTimeProgress(), 1.f);
    }
}

// Conveyor research x1.2 with the speed boost x3: the trip takes 3 / 3.6 s and pays once.
TEST_F(FloorTest, ProductTripAtResearchedAndBoostedSpeed) {
    game::LocalSave::SetInt("1_UpgradeLv", 4);  // conveyor +20 %
    Boot();
    FloorInfo* f = Floor(1);
    f->TryUnlock(false, false);
    EXPECT_FLOAT_EQ(f->ConveyorSpeedMul, 1.2f);
    FactoryMgr::Instance().OpenBoost();
    f->curTime = 2.9f;
    PlayFrame(0.05f);  // interval 3 s at x3: one product
    ASSERT_EQ(f->ProductInfoList().size(), 1u);
    game::ProductInfo* p = f->ProductInfoList().front();
    MessageLog arrived(SendType::ProductMoveComplete);
    PlayFrame(0.5f);
    EXPECT_NEAR(p->productMoveSpeed, 0.8333f, 1e-4);
    EXPECT_EQ(arrived.count, 0);
    PlayFrame(0.34f);
    EXPECT_EQ(arrived.count, 1);
    EXPECT_EQ(p->State, game::ItemState::None);
    EXPECT_TRUE(f->ProductInfoList().empty());
    EXPECT_DOUBLE_EQ(Factory(1)->Coin(), 20);
}

// A new floor above a factory's first asks for an interstitial, without any world view or
// window listening (the simulator and the fuzz targets run so). With no ad loaded the ad layer
// says it skipped one.
TEST_F(FloorTest, NewFloorAsksForTheInterstitialWithoutAView) {
    Boot();
    const auto asked = [] {
        int n = 0;
        for (const auto& l : platform::Log::Captured())
            if (l.text.starts_with("【Skip Inter!")) ++n;
        return n;
    };
    struct Case {
        int floor;
        bool adUnlock;
        int asks;
    };
    // Floor 1 opens a factory; an ad-opened floor had its ad.
    for (const Case& c : {Case{1, false, 0}, Case{2, true, 0}, Case{3, false, 1}}) {
        SCOPED_TRACE(c.floor);
        const int before = asked();
        FloorInfo* f = Floor(c.floor);
        f->IsAdUnlock = c.adUnlock;
        f->UpgradeSuccess();
        ASSERT_EQ(f->Level(), 1);
        EXPECT_EQ(asked() - before, c.asks);
    }
}
