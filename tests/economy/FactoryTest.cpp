/*
 * Checks factories as the level between floors and the player's balance: their coin pools, product
 * reuse, income sums, navigation between worlds, the two timed rewards and the portal. Floors pay
 * into a factory's pool, and collecting moves the pool into gold. FactoryMgr holds the current
 * world and factory and runs the reward timers from frame time. In the tables used here factories
 * 1 and 2 belong to world 100 and factory 3 to world 101.
 */
#include "EconomyFixture.h"
#include "config/RefUpgrade.h"
#include "economy/ProductInfo.h"
#include "economy/UpgradeInfo.h"
#include "shell/LocalSave.h"

using game::CurrencyMgr;
using game::FactoryMgr;
using game::SendType;

using FactoryTest = EconomyTest;

TEST_F(FactoryTest, PoolBoostsPaymentsAndCollects) {
    Boot();
    // The running boost applies as coins enter the pool: 20 becomes 40 and is then collected
    // unchanged.
    game::BoostMgr::Instance().AddTime(game::BoostType::Boost_x2, 100);
    Factory(1)->AddCoin(20);
    EXPECT_EQ(Factory(1)->Coin(), 40);
    Factory(1)->CollectCoin();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 40);
    EXPECT_EQ(Factory(1)->Coin(), 0);
    MessageLog mission(SendType::MissionValueAdd);
    Factory(1)->CollectCoin();  // an empty pool still reports 0 earned
    ASSERT_EQ(mission.count, 1);
    EXPECT_EQ(mission.payloads[0][1], 0);
}

TEST_F(FactoryTest, PoolIsSavedOnlyOnSaveGame) {
    Boot();
    Factory(1)->AddCoin(12.5);  // rounds to 12
    // Unlike gold, the pool is not written on each change; the key appears only after SaveGame.
    EXPECT_FALSE(game::LocalSave::HasKey("Factory_FACTORY_COIN_KEY1"));
    game::Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(game::LocalSave::GetString("Factory_FACTORY_COIN_KEY1", ""), "12");
}

TEST_F(FactoryTest, ProductPoolReusesIdleProductsUnderTheirNames) {
    Boot();
    game::FactoryInfo* f = Factory(1);
    game::ProductInfo* a = f->GetProductInfo();
    // A product counts as idle until it has a floor, so this makes the next request create a
    // second one instead of handing out the first again.
    a->SetData(Floor(1));
    game::ProductInfo* b = f->GetProductInfo();
    EXPECT_EQ(a->SID, "Product_0");
    EXPECT_EQ(b->SID, "Product_1");
    a->ClearData();
    EXPECT_EQ(f->GetProductInfo(), a);
}

TEST_F(FactoryTest, LastFloorsAndCompletion) {
    Boot();
    game::FactoryInfo* f = Factory(1);
    EXPECT_FALSE(f->IsUnlock());
    // With true the call gives the last built floor, null when there is none; with false it gives
    // the next floor to build.
    EXPECT_EQ(f->GetLastFloor(true), nullptr);
    EXPECT_EQ(f->GetLastFloor(false), Floor(1));
    Floor(1)->UpgradeSuccess();
    Floor(2)->UpgradeSuccess();
    EXPECT_TRUE(f->IsUnlock());
    EXPECT_EQ(f->GetLastFloor(true), Floor(2));
    EXPECT_EQ(f->GetLastFloor(false), Floor(3));
    EXPECT_FALSE(f->IsCompleted());
    MessageLog all(SendType::UnlockAllView);
    f->UnlockAll();
    EXPECT_TRUE(f->IsCompleted());
    EXPECT_EQ(all.count, 1);
    EXPECT_EQ(Floor(3)->Level(), 1);
}

TEST_F(FactoryTest, IncomePerSecondFollowsLevelChanges) {
    Boot();
    Floor(1)->UpgradeSuccess();  // gain 20 every 3 s
    EXPECT_DOUBLE_EQ(Factory(1)->FloorsPerSecondIncome, 20.0 / 3.0);
    Floor(2)->UpgradeSuccess();  // gain 200 every 3 s
    // The manager's figure follows a floor's level change by itself: 20/3 + 200/3.
    EXPECT_DOUBLE_EQ(FactoryMgr::Instance().FactoriesPerSecondIncome, 220.0 / 3.0);
}

TEST_F(FactoryTest, WorldsAndNavigation) {
    Boot();
    auto& mgr = FactoryMgr::Instance();
    EXPECT_EQ(mgr.CurWorldID(), 100);
    EXPECT_EQ(mgr.CurFactoryID(), 1);
    // 0 means there is no factory in that direction. The argument picks the direction, true for
    // the next one.
    EXPECT_EQ(mgr.GetNextFactoryID(false), 0);
    EXPECT_EQ(mgr.GetNextFactoryID(true), 0);  // factory 1 not unlocked yet
    Floor(1)->UpgradeSuccess();
    EXPECT_EQ(mgr.GetNextFactoryID(true), 2);
    mgr.SetCurFactoryID(2);
    EXPECT_EQ(game::LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), 2);
    EXPECT_EQ(mgr.GetNextFactoryID(true), 0);  // world's last factory
    Floor(11)->UpgradeSuccess();
    EXPECT_EQ(mgr.GetNextFactoryID(true), 0);
    // The portal shows once the world's last factory has a floor, although neither factory is
    // complete.
    EXPECT_TRUE(mgr.IShowPortalworld());
    EXPECT_EQ(mgr.GetWorldID(1), 100);
    EXPECT_EQ(mgr.GetWorldID(3), 101);
    // An id without a factory falls back to 101.
    EXPECT_EQ(mgr.GetWorldID(99), 101);

    MessageLog world(SendType::WorldChange);
    // This call does not ask whether the world is complete: only floors 1 and 11 are built here.
    // EnterPortal makes that check.
    mgr.EnterNextWorld();
    EXPECT_EQ(mgr.CurWorldID(), 101);
    EXPECT_EQ(mgr.CurFactoryID(), 3);
    ASSERT_EQ(world.count, 1);
    EXPECT_EQ(world.payloads[0], std::vector<double>{3});
    // No world 102: the last world's portal leads to its next round (see RoundTest).
    EXPECT_TRUE(mgr.IsCanPortal());
    EXPECT_EQ(mgr.Round(), 0);
}

TEST_F(FactoryTest, SpeedBoostAndAutoCollectorTimers) {
    Boot();
    auto& mgr = FactoryMgr::Instance();
    MessageLog boost(SendType::SpeedBoostOpen), collect(SendType::AutoCollectOpen);
    mgr.OpenBoost();
    EXPECT_EQ(mgr.GetBoostSpeedMul(), 3.f);
    EXPECT_EQ(mgr.GetBoostTime(), 300);
    for (int i = 0; i < 299; ++i) PlayFrame(1.f);
    EXPECT_TRUE(mgr.BoostOpen);
    // 299 frames of one second leave 1 of the 300 s; the next frame closes the boost and sends 0.
    EXPECT_EQ(mgr.GetBoostTime(), 1);
    PlayFrame(1.f);
    EXPECT_FALSE(mgr.BoostOpen);
    EXPECT_EQ(boost.payloads, (std::vector<std::vector<double>>{{1}, {0}}));

    Factory(1)->AddCoin(100);
    Factory(3)->AddCoin(100);  // another world: not collected
    mgr.OpenAutoCollect();
    // Opening the collector empties the pools at once. Later payments follow on the next frame,
    // which brings in the 50 of factory 2.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    Factory(2)->AddCoin(50);
    PlayFrame(1.f);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 150);
    EXPECT_EQ(Factory(3)->Coin(), 100);
    for (int i = 0; i < 600; ++i) PlayFrame(1.f);
    EXPECT_FALSE(mgr.AutoCollect);
    // One message for opening and one for closing.
    EXPECT_EQ(collect.count, 2);
}

TEST_F(FactoryTest, TimedRewardResearchLengthensTheTimers) {
    // Appended before Boot so the two research rows exist when the tables load.
    tables["upgrade"] +=
        "6\t100\tCommon\tLong\ti\td\t100\t1\tBoostTime\t10\t1\n"
        "7\t100\tCommon\tLonger\ti\td\t100\t2\tAutoCollectTime\t10\t1\n";
    Boot();
    game::UpgradeMgr::Instance().GetInfo(6)->Upgrade(true);
    game::UpgradeMgr::Instance().GetInfo(7)->Upgrade(true);
    auto& mgr = FactoryMgr::Instance();
    mgr.OpenBoost();
    mgr.OpenAutoCollect();
    // One level of each research adds a fifth: 300 becomes 360 and 600 becomes 720.
    EXPECT_EQ(mgr.GetBoostTime(), 360);
    EXPECT_EQ(mgr.GetCollectTime(), 720);
    // 330 s lies past the plain 300 s but inside the lengthened 360 s.
    for (int i = 0; i < 330; ++i) PlayFrame(1.f);
    EXPECT_TRUE(mgr.BoostOpen);
}

TEST_F(FactoryTest, CollectingAnEmptyPoolAndOfflineGainWithoutIncome) {
    Boot();
    MessageLog earn(SendType::MissionValueAdd);
    Factory(1)->CollectCoin();
    ASSERT_EQ(earn.count, 1);
    // An empty pool still sends its earn report, with amount 0.
    EXPECT_EQ(earn.payloads[0], (std::vector<double>{200, 0, 0}));
    EXPECT_EQ(Factory(1)->Coin(), 0);
    Factory(1)->OffTimeGain(300);  // no floor built: nothing
    EXPECT_EQ(Factory(1)->Coin(), 0);
    Floor(1)->UpgradeSuccess();
    Factory(1)->OffTimeGain(0);
    EXPECT_EQ(Factory(1)->Coin(), 0);
}

TEST_F(FactoryTest, NavigationStaysInsideTheNextWorld) {
    Boot();
    auto& mgr = FactoryMgr::Instance();
    Factory(1)->UnlockAll();
    Factory(2)->UnlockAll();
    mgr.SetCurFactoryID(2);
    mgr.EnterNextWorld();
    ASSERT_EQ(mgr.CurFactoryID(), 3);
    // Factory 2 exists but belongs to the world left behind, so there is no way back to it.
    EXPECT_EQ(mgr.GetNextFactoryID(false), 0);  // the world's first factory
    EXPECT_FALSE(mgr.IsShowPreWorld());
    EXPECT_EQ(mgr.GetPointCount(), 1);
    EXPECT_FALSE(mgr.IsFactoryInfoComplete(0));
    // Research of world 100 neither counts nor is listed here; epic rows count everywhere.
    auto& upgrades = game::UpgradeMgr::Instance();
    upgrades.GetInfo(1)->SetLv(3);
    upgrades.GetInfo(5)->SetLv(1);
    // Item 1's levels count only in world 100, so belt speed gets nothing here. The 0.05 below is
    // the single level of the epic item 5.
    EXPECT_EQ(upgrades.GetProfit(game::ProfitType::ConveyorSpeed), 0.f);
    EXPECT_FLOAT_EQ(upgrades.GetProfit(game::ProfitType::ProductPrice), 0.05f);
    auto common = upgrades.GetTypeList(game::UpgradeType::Common);
    ASSERT_EQ(common.size(), 1u);
    EXPECT_EQ(common[0]->refUpgrade()->Index, 4);
}

// The portal button follows the publisher switch; its path enters the next world only from the
// last factory of a complete world.
TEST_F(FactoryTest, PortalFollowsThePublisherSwitch) {
    struct Case {
        const char* settings;  // nullptr: no settings file
        bool open;
    };
    for (const Case c : {Case{nullptr, false}, Case{R"({"portalOpen": false})", false},
                         Case{R"({"portalOpen": true})", true}}) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings");
        // The cases share one test body, so each starts afresh: managers, save and settings folder
        // are cleared, and the new settings are written before Boot.
        game::ResetAllSingletons();
        platform::KeyValueStore::Install(nullptr);  // a fresh save
        std::filesystem::remove_all(root / "SDKBundle");
        if (c.settings) {
            std::filesystem::create_directories(root / "SDKBundle");
            std::ofstream(root / "SDKBundle" / "Settings.json") << c.settings;
        }
        scene = std::make_unique<platform::Scene>("Test");
        platform::Scene::SetActive(scene.get());
        // Replacing the scene also takes away the object that runs sequences, so a new one is
        // added before Boot.
        scene->CreateObject("Runner")->AddComponent<game::CoDelegator>();
        Boot();
        auto& mgr = FactoryMgr::Instance();
        EXPECT_EQ(FactoryMgr::PortalOpen(), c.open);
        Floor(1)->UpgradeSuccess();
        mgr.SetCurFactoryID(2);
        Floor(11)->UpgradeSuccess();
        EXPECT_TRUE(mgr.IShowPortalworld());
        EXPECT_EQ(mgr.IsShowPortalButton(), c.open);
        EXPECT_FALSE(mgr.IsWorldComplete());
        // Being at the last factory is not enough, whatever the switch says; floors are still
        // missing in both factories.
        EXPECT_FALSE(mgr.EnterPortal());  // factories not complete yet
        EXPECT_EQ(mgr.CurWorldID(), 100);

        Factory(1)->UnlockAll();
        Factory(2)->UnlockAll();
        EXPECT_TRUE(mgr.IsWorldComplete());
        mgr.SetCurFactoryID(1);
        EXPECT_FALSE(mgr.IsShowPortalButton());  // only at the world's last factory
        EXPECT_FALSE(mgr.EnterPortal());
        mgr.SetCurFactoryID(2);
        EXPECT_EQ(mgr.EnterPortal(), c.open);
        EXPECT_EQ(mgr.CurWorldID(), c.open ? 101 : 100);
        EXPECT_EQ(mgr.CurFactoryID(), c.open ? 3 : 2);
        // No world after 101: its portal offers the next round, once the world is complete.
        EXPECT_EQ(mgr.IsShowPortalButton(), c.open);
        // Refused in every case: with the switch on because world 101 is not complete yet,
        // otherwise because the portal is closed.
        EXPECT_FALSE(mgr.EnterPortal());
        EXPECT_EQ(mgr.Round(), 0);
    }
}
