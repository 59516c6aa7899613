#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ProgressionFixture.h"
#include "app/HeadlessHost.h"

namespace {
// The last JSON object a `dump` wrote to the output.
nlohmann::json LastDump(const std::string& out) {
    const size_t start = out.rfind("\n{\n");
    const size_t from =
        start == std::string::npos ? (out.rfind("{\n", 0) == 0 ? 0 : std::string::npos) : start + 1;
    if (from == std::string::npos) return nlohmann::json();
    return nlohmann::json::parse(out.substr(from), nullptr, false);
}
}  // namespace

// The twenty-minute script played in-process on the fixture's tables.
TEST_F(ProgressionTest, TwentyMinuteScriptOffersProgressesAndCollects) {
    WriteTables();
    // The shipped ad settings: the script's spins watch the "Spin" rewarded ad.
    std::filesystem::create_directories(root / "SDKBundle");
    std::filesystem::copy_file(std::string(IF_SOURCE_CONTENT) + "/SDKBundle/Settings.json",
                               root / "SDKBundle" / "Settings.json");
    game::HostOptions options;
    options.headless = true;
    options.contentDir = root.string();
    options.dataDir = (root / "data").string();
    options.seed = 7;
    options.clock = 1'700'000'000.0;
    options.script = (std::filesystem::path(IF_SOURCE_CONTENT).parent_path() / "tests" / "data" /
                      "progression_20min.txt")
                         .string();
    // The host brings its own scene, runner and managers.
    game::ResetAllSingletons();
    std::ostringstream out, err;
    ASSERT_EQ(game::RunHeadless(options, out, err), 0) << err.str();
    const std::string text = out.str();
    const nlohmann::json dump = LastDump(text);
    ASSERT_TRUE(dump.is_object()) << text;

    // Missions were offered, progressed and collected; the first row is done for good.
    const auto& missions = dump["missions"];
    EXPECT_GE(missions["collectedThisRun"].get<int>(), 2);
    EXPECT_EQ(missions["rows"][0]["state"], "Complete");
    int offered = 0, progressed = 0;
    for (const auto& slot : missions["slots"]) {
        offered += slot["type"] != "Null";
        progressed += slot["progress"].get<double>() > 0;
    }
    EXPECT_EQ(offered, 3);
    EXPECT_GE(progressed, 2);
    int collectable = 0;
    for (const auto& slot : missions["slots"]) collectable += slot["collectable"] == true;
    EXPECT_EQ(missions["completeCount"].get<int>(), collectable);

    // Tips came out on their timers and were taken: the first cash gift by 131 s, the chest by 191
    // s.
    EXPECT_NE(text.find("1: Gift 1 Cash"), std::string::npos) << text;
    EXPECT_NE(text.find("0: Gift 2 GoldProduct"), std::string::npos) << text;
    EXPECT_NE(text.find("Guide "), std::string::npos);
    EXPECT_EQ(dump["tips"]["gift"]["firstGift"], false);
    EXPECT_EQ(dump["tips"]["out"].get<int>(), dump["tips"]["gift"]["out"].get<int>() +
                                                  dump["tips"]["guide"]["out"].get<int>() +
                                                  dump["tips"]["news"]["out"].get<int>());

    // A shop purchase (a time warp) and two spins paid, each once its ad was watched.
    EXPECT_NE(text.find("showing a rewarded ad (Spin)"), std::string::npos);
    EXPECT_NE(text.find("Get "), std::string::npos);
    EXPECT_NE(text.find(" Cash!"), std::string::npos);
    EXPECT_NE(text.find("Spin "), std::string::npos);
    EXPECT_GT(dump["cash"].get<double>(), 100000);
    EXPECT_EQ(dump["factories"][0]["floors"][1]["level"].get<int>(), 9);
    EXPECT_GE(dump["playMinutes"].get<int>(), 19);
}

// The same script on the shipped tables.
TEST(ProgressionShippedScriptTest, TwentyMinutesOnTheShippedContent) {
    game::ResetAllSingletons();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "idle-factory-p20-shipped";
    std::filesystem::remove_all(data);
    game::HostOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = 7;
    options.clock = 1'700'000'000.0;
    options.script = (std::filesystem::path(IF_SOURCE_CONTENT).parent_path() / "tests" / "data" /
                      "progression_20min.txt")
                         .string();
    std::ostringstream out, err;
    ASSERT_EQ(game::RunHeadless(options, out, err), 0) << err.str();
    game::ResetAllSingletons();
    std::filesystem::remove_all(data);
    const std::string text = out.str();
    const nlohmann::json dump = LastDump(text);
    ASSERT_TRUE(dump.is_object()) << text;
    int offered = 0, progressed = 0;
    for (const auto& slot : dump["missions"]["slots"]) {
        offered += slot["type"] != "Null";
        progressed += slot["progress"].get<double>() > 0;
    }
    EXPECT_EQ(offered, 3);
    EXPECT_GE(progressed, 2);
    EXPECT_GE(dump["missions"]["collectedThisRun"].get<int>(), 1);
    EXPECT_NE(text.find("Gift 1 Cash"), std::string::npos);
    EXPECT_NE(text.find(" Cash!"), std::string::npos);  // the time warp
    EXPECT_NE(text.find("Spin "), std::string::npos);
}
