/*
 * Builds the world that the progression tests run in. SetUp only fills the inherited table map,
 * which leaves a test free to add tables or write save keys before Start() loads the tables and
 * initialises the managers. After that a test advances time with Play or PlaySeconds, or calls the
 * managers directly. Tests assert exact ids, prices and rewards from these rows, so a changed row
 * also changes expected results elsewhere.
 */
#pragma once

#include <map>
#include <string>

#include "EconomyFixture.h"
#include "economy/FactoryMgr.h"
#include "progression/GradeMgr.h"
#include "progression/MissionMgr.h"
#include "progression/RateMgr.h"
#include "progression/ShopMgr.h"
#include "progression/SpinMgr.h"
#include "progression/TipMgr.h"
#include "shell/BattleMgr.h"

// Progression tests: the economy fixture's tables plus small mission, shop, spin and tip tables;
// Start() runs every manager's Init in the start-up order.
class ProgressionTest : public EconomyTest {
protected:
    void SetUp() override {
        // The base goes first, so the tables added next replace any of the same name that it put
        // in the map.
        EconomyTest::SetUp();
        AddProgressionTables(tables);
    }

    static void AddProgressionTables(std::map<std::string, std::string>& t) {
        // Rows 1 and 2 share a kind, so row 2 is held back while row 1 is on offer; row 3 has a
        // kind of its own.
        t["mission"] =
            "missions\nMissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\tRewardType"
            "\tRewardValue\n"
            "1\tReachFloor\tSingle\t1\t2\tReach floor {1} of factory {0}\tDiamond\t5\n"
            "2\tReachFloor\tSingle\t1\t3\tReach floor {1} of factory {0}\tDiamond\t6\n"
            "3\tUnlockFactory\tGlobal\t0\t2\tOpen {0} factories\tDiamond\t10\n";
        // For a Task item Param is a task id, and for a time warp Value is seconds of income. Item
        // 7 has a kind that is neither TimeWarp nor Boost, which makes it the one unlocked for
        // good.
        t["shop"] =
            "shop\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n"
            "1\tDiamond\tTimeWarp\t50\t3600\t1 hour\n"
            "2\tDiamond\tBoost\t50\t2\tx5\n"
            "3\tGold\tBoost\t1000\t1\tx2 for {0} cash\n"
            "4\tTask\tTimeWarp\t7\t60\tBest score {0}\n"
            "5\tAD\tBoost\t0\t1\tad\n"
            "6\tNone\tTimeWarp\t0\t10\tfree\n"
            "7\tNone\t9\t0\t0\tskin\n";
        t["spin"] =
            "spins\nIndex\tRewardType\tValue\tProbability\n1\tCoin\t600\t10\n2\tDiamond\t5\t30\n3\t"
            "Item\t1\t60\n";
        t["tipguide"] =
            "guides\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n"
            "1\tShop\ticonShop\tVisit the shop\tSigle\t30\n"
            "2\tSpin\ticonSpin\tTry your luck\tRandom\t60\n"
            "3\tFarm\ticonFarm\tNever offered\tSigle\t10\n";
        t["tipnews"] = "news\nIndex\tTitle\tDesc\n1\tHello\tFirst news\n2\tAgain\tSecond news\n";
        t["tipgift"] =
            "gifts\nIndex\tTipGiftType\tDesc\n1\tCash\tA gift\n2\tGoldProduct\tA chest\n";
    }

    // The tables, then every manager's Init in the start-up order (without the views).
    void Start() {
        // Tables come before the Init calls that read them. The task, score and sign-in managers
        // are not started here, so a test that needs them must do it afterwards.
        LoadTables();
        game::BattleMgr::Instance().Init();
        game::GradeMgr::Instance().Init();
        game::CurrencyMgr::Instance().Init();
        game::MissionMgr::Instance().Init();
        game::CEOMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::AchievementMgr::Instance().Init();
        game::BoostMgr::Instance().Init();
        game::ShopMgr::Instance().Init();
        game::SpinMgr::Instance().Init();
        game::OfflineMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        game::RateMgr::Instance().Init();
        game::TimeMgr::Instance().Init();
        game::TipMgr::Instance().Init();
    }

    // A frame of play as the entry component runs it.
    void Play(float dt = 1.f / 60.f) {
        Frame(dt);
        game::TimeMgr::Instance().Update();
        game::FactoryMgr::Instance().Update();
        game::BoostMgr::Instance().Update();
        game::TipMgr::Instance().Update();
    }
    void PlaySeconds(float seconds, float dt = 0.5f) {
        // Adding 0.5 rounds to the nearest whole number of frames: 1.2 seconds at 0.5 is 2.4, so 2
        // frames run. dt must not be zero.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) Play(dt);
    }

    static void SetIncome(double perSecond) {
        // Sets the field directly, with no factory needed: at 2.5 per second, a 3600 second time
        // warp pays 9000.
        game::FactoryMgr::Instance().FactoriesPerSecondIncome = perSecond;
    }
};
