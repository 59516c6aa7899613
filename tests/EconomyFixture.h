/*
 * Gives a test a small economy of its own and a recorder for the messages it sends. SetUp only
 * fills `tables`, so a test can change rows before LoadTables or Boot writes them to disk and
 * reads them back. Loading runs as a sequence on the CoDelegator that SetUp puts into the scene,
 * which is why it needs frames to finish. Factory and Floor are of use after Boot, and PlayFrame
 * then moves the economy on. MessageLog stands apart from the fixture and records for as long as
 * it lives.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GameTest.h"
#include "config/RefDataMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeMgr.h"
#include "progression/AchievementMgr.h"
#include "shell/CoDelegator.h"
#include "shell/Send.h"
#include "shell/TimeMgr.h"

// Economy tests: small balance tables written to a temp content root, loaded by the real loader,
// then the managers initialised in start-up order.
class EconomyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The seed and the test's name make up the folder name, so tests with different names keep
        // apart. A run with the same seed gets the same path again, and what an aborted one left
        // there is removed first.
        root = std::filesystem::temp_directory_path() /
               ("if-econ-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "refdata");
        // GameTest::SetUp has pointed the root at the shipped content, so this must come after it,
        // or the loader would read the shipped tables.
        platform::Resources::SetRoot(root.string());
        scene->CreateObject("Runner")->AddComponent<game::CoDelegator>();
        tables = DefaultTables();
    }
    void TearDown() override {
        GameTest::TearDown();
        std::filesystem::remove_all(root);
    }

    // Two worlds: 100 (factories 1-2) and 101 (factory 3); three floors per factory.
    static std::map<std::string, std::string> DefaultTables() {
        std::map<std::string, std::string> t;
        std::string floor =
            "floors\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\t"
            "TipModel\n";
        for (int f = 1; f <= 3; ++f)
            for (int p = 1; p <= 3; ++p) {
                // Ids go up by ten per factory: factory 1 has floors 1 to 3, factory 3 has 21 to
                // 23. Floor() relies on this numbering.
                const int id = (f - 1) * 10 + p;
                // The first floor of a factory has unlock time 0 and the other two have 10, so
                // tests get both a build without a wait and one with a timer.
                floor += std::to_string(id) + "\t" + std::to_string(f) + "\t1\t" +
                         (p == 1 ? "0" : "10") + "\tHamster\t" + std::to_string(f) +
                         "\tBattery\t1\n";
            }
        t["floor"] = floor;
        std::string product = "speeds\nLv\tSpeed\n";
        for (int lv = 1; lv <= 25; ++lv) product += std::to_string(lv) + "\t1\n";
        t["product"] = product;
        t["units"] = "units\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n";
        t["world"] =
            "worlds\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t1\tA\t1\t2\n101\t2\tB"
            "\t3\t3\n";
        t["map"] =
            "maps\nIndex\tMapName\tShowZoo\tFactoryType\n1\tFactory_1\tfalse\tHamster\n2\tFactory_"
            "2\tfalse\tCow\n"
            "3\tFactory_3\tfalse\tSheep\n";
        t["ceo"] =
            "ceos\nIndex\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName\n"
            "1\tAda\t1\t30\t10\ta\td\t0\tb\n2\tBo\t2\t70\t10\tb\td\t0\tb\n";
        t["ceoskill"] =
            "skills\nIndex\tCEOSkillType\tDesc\tAdd\n1\tProfits\td\t0.1\n2\tProfits\td\t0.1\n";
        t["boost"] =
            "boosts\nIndex\tBoostType\tMultiple\tTime\tIconStr\n1\tBoost_x2\t2\t3600\ti\n"
            "2\tBoost_x5\t5\t600\ti\n3\tBoost_x10\t10\t600\ti\n";
        t["upgrade"] =
            "research\nIndex\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType"
            "\tMax\tGrindRate\n"
            "1\t100\tCommon\tBelts\ti\td\t100\t0.05\tConveyorSpeed\t10\t1\n"
            "2\t100\tCommon\tLean\ti\td\t100\t0.25\tEfficiency\t10\t1\n"
            "3\t100\tCommon\tSales\ti\td\t100\t0.25\tRevenue\t10\t1\n"
            "4\t101\tCommon\tFar\ti\td\t100\t0.05\tProductPrice\t10\t1\n"
            "5\t0\tEpic\tGems\ti\td\t50\t0.05\tProductPrice\t10\t10\n";
        // ProductID 0 in rows 1 and 3 matches no floor, as the floors above carry products 1 to 3.
        t["achievement"] =
            "achievements\nIndex\tWorldID\tAchievementType\tDesc\tProductID\tCondition\tProfit\tDif"
            "ficulty\n"
            "1\t100\tProduct\td\t0\t10\t0.5\t1\n2\t100\tProduct\td\t2\t100\t1.5\t1.5\n"
            "3\t101\tProduct\td\t0\t10\t1\t0.333\n";
        return t;
    }

    void WriteTables() {
        // Each stream is a temporary that closes at the end of its statement, so the text is
        // written out before the loader starts.
        for (const auto& [name, text] : tables)
            std::ofstream(root / "refdata" / (name + ".tsv")) << text;
    }

    // Writes the tables and loads them with the start-up loader.
    void LoadTables() {
        WriteTables();
        auto h = game::CoDelegator::StartSequence(game::RefDataMgr::Instance().Init());
        // At most 40 frames are run, so a loader that does not end fails the check below instead
        // of hanging the test.
        for (int i = 0; i < 40 && game::CoDelegator::Instance().IsRunning(h); ++i) Frame();
        ASSERT_FALSE(game::CoDelegator::Instance().IsRunning(h));
    }

    // Loads the tables and runs the economy managers' Init in start-up order.
    void Boot() {
        LoadTables();
        game::CurrencyMgr::Instance().Init();
        game::CEOMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::AchievementMgr::Instance().Init();
        game::BoostMgr::Instance().Init();
        game::OfflineMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        game::TimeMgr::Instance().Init();
    }

    // Runs the per-frame economy like the entry component does once play has started.
    void PlayFrame(float dt = 1.f / 60.f) {
        Frame(dt);
        game::FactoryMgr::Instance().Update();
        game::BoostMgr::Instance().Update();
    }

    game::FactoryInfo* Factory(int id) {
        return game::FactoryMgr::Instance().GetFactoryInfoFromID(id);
    }
    // Floor 13 gives (13 - 1) / 10 + 1 = 2, the reverse of the numbering in DefaultTables. The id
    // must belong to a loaded factory, as the result is dereferenced at once.
    game::FloorInfo* Floor(int id) { return Factory((id - 1) / 10 + 1)->GetFloorInfoFromID(id); }

    std::filesystem::path root;
    std::map<std::string, std::string> tables;
};

// Records every payload of one message type.
struct MessageLog {
    explicit MessageLog(game::SendType type) : type(type) {
        // The callback holds `this`, so the log must stay at one address until the destructor
        // unregisters the same pair.
        game::Send::RegisterMsg(type, game::BroadcastCallBack::Make<&MessageLog::On>(this));
    }
    ~MessageLog() {
        game::Send::UnregisterMsg(type, game::BroadcastCallBack::Make<&MessageLog::On>(this));
    }
    // Turns every argument into a double at its own position, so a payload of (true, 5) is stored
    // as {1, 5}. `count` grows by one with each stored payload.
    void On(game::Payload p) {
        ++count;
        std::vector<double> values;
        for (size_t i = 0; i < p.size(); ++i) {
            switch (p[i].kind()) {
                case game::Arg::Kind::Double:
                    values.push_back(p[i].Get<double>());
                    break;
                case game::Arg::Kind::Int:
                    values.push_back(p[i].Get<int32_t>());
                    break;
                case game::Arg::Kind::Long:
                    values.push_back(static_cast<double>(p[i].Get<int64_t>()));
                    break;
                case game::Arg::Kind::Float:
                    values.push_back(p[i].Get<float>());
                    break;
                case game::Arg::Kind::Bool:
                    values.push_back(p[i].Get<bool>() ? 1 : 0);
                    break;
                case game::Arg::Kind::Enum:
                    values.push_back(p[i].EnumNumber());
                    break;
                default:
                    // Other kinds still take a slot, which keeps later values at the index of
                    // their argument.
                    values.push_back(0);
                    break;
            }
        }
        payloads.push_back(values);
    }
    game::SendType type;
    int count = 0;
    std::vector<std::vector<double>> payloads;
};
