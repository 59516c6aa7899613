/*
 * Checks that analytics events are buffered in memory, then appended to a file as one JSON object
 * per line, and that they survive a quit, a destroyed scene object and a failed write. Start puts
 * the service's component in the scene and initialises the service. The tests raise events, cause
 * a write by frames, an application notice or Flush, and read the file back through Lines. The
 * service and the data folder setting are shared by the whole process, so both are put back after
 * a test.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AnalyticsServiceComponent.h"
#include "platform/store/DataDir.h"

using platform::AnalyticsService;

class AnalyticsServiceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AnalyticsService::Get().Reset();
        // Test name and process id keep the folder apart from those of tests running in parallel;
        // a leftover of the same name is removed below.
        dir = std::filesystem::temp_directory_path() /
              ("if-analytics-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The folder is only named here, not created, so the first write has to cope with a
        // missing folder.
        platform::DataDir::Set((dir / "data").string());
    }
    void TearDown() override {
        // The base teardown and the reset come before the folder is removed, because the component
        // writes buffered events as it is destroyed, and such a write must not follow the removal.
        GameTest::TearDown();
        AnalyticsService::Get().Reset();
        platform::DataDir::Set("");
        std::filesystem::remove_all(dir);
    }
    // The service started on its scene object, as the analytics wrapper does.
    AnalyticsService& Start() {
        scene->CreateObject("AnalyticsService")
            ->AddComponent<platform::AnalyticsServiceComponent>();
        AnalyticsService::Get().Initialize("key", "secret");
        return AnalyticsService::Get();
    }
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        // A file not written yet fails to open, so the result is empty, which the tests rely on
        // before the first write. A broken line makes parse throw and fails the test.
        std::ifstream in(dir / "data" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path dir;
};

TEST_F(AnalyticsServiceTest, WritesOneJsonLinePerEventInABatch) {
    auto& service = Start();
    // The quarter second has an exact double form, so the time can be compared for equality after
    // its trip through text.
    clock->Set(1'700'000'123.25);
    service.NewDesignEvent("FloorUnlock:0002");
    service.NewProgressionEvent(platform::ProgressionStatus::Complete, "level-1", 40);
    service.NewAdEvent(platform::AnalyticsAdAction::Request,
                       platform::AnalyticsAdType::RewardedVideo, "Net", "ad_Total_Reward_Request");
    service.NewDesignEvent("shop:open", nlohmann::json{{"tab", "boost"}});
    EXPECT_EQ(service.bufferedCount(), 4u);
    // At the default frame length 60 frames make a second, so 30 stay short of the one-second
    // interval and 61 in total pass it.
    Frames(30);  // half a second: still buffered
    EXPECT_TRUE(Lines().empty());
    Frames(31);  // past one second: one write
    EXPECT_EQ(service.bufferedCount(), 0u);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Comparing whole objects also proves that no extra key is written, such as fields for an
    // event that has none.
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", 1'700'000'123.25},
                                        {"kind", "design"},
                                        {"eventId", "FloorUnlock:0002"}}));
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["score"], 40);
    EXPECT_EQ(lines[2], (nlohmann::json{{"time", 1'700'000'123.25},
                                        {"kind", "ad"},
                                        {"action", "Request"},
                                        {"adType", "RewardedVideo"},
                                        {"network", "Net"},
                                        {"placement", "ad_Total_Reward_Request"}}));
    // The caller's values are nested under their own key, so one named time or kind would not
    // collide with the line's own.
    EXPECT_EQ(lines[3]["fields"]["tab"], "boost");
    // Time and kind lead each line.
    std::ifstream in(dir / "data" / "analytics.jsonl");
    // Key order is checked on the raw text because nlohmann::json sorts an object's keys: once
    // parsed, eventId would come before time.
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("{\"time\":", 0), 0u) << first;
    EXPECT_NE(first.find("\"kind\":\"design\""), std::string::npos);
}

TEST_F(AnalyticsServiceTest, NothingIsLostOnQuitOrWhenTheObjectGoes) {
    auto& service = Start();
    service.NewDesignEvent("a");
    // No frame runs in this test, so the three writes come from the quit notice, the loss of focus
    // and the destruction of the component, not from the timer.
    scene->SendApplicationQuit();
    EXPECT_EQ(Lines().size(), 1u);
    service.NewDesignEvent("b");  // after the quit notice, e.g. from another component
    scene->SendApplicationFocus(false);
    EXPECT_EQ(Lines().size(), 2u);
    service.NewDesignEvent("c");
    scene.reset();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["eventId"], "c");
    // The count adds up over separate writes, here one event in each of three.
    EXPECT_EQ(service.writtenCount(), 3u);
}

// Many hours of play: the file never grows much past its bound; the lines before it went to
// the older file, whose own older lines are dropped.
TEST_F(AnalyticsServiceTest, ALongFileIsMovedAsideSoTheLogStaysBounded) {
    auto& service = Start();
    // An event takes over 1,000 bytes, so 30 batches of 100 come to more than 3,000,000. That
    // total has to pass kMaxFileBytes, or no older file would appear; if the bound is raised
    // beyond it, this test must write more.
    const std::string padding(1000, 'x');
    const auto file = dir / "data" / "analytics.jsonl";
    const auto older = dir / "data" / "analytics.jsonl.1";
    int written = 0;
    for (int batch = 0; batch < 30; ++batch) {
        for (int i = 0; i < 100; ++i)
            service.NewDesignEvent("e:" + std::to_string(written++),
                                   nlohmann::json{{"pad", padding}});
        ASSERT_TRUE(service.Flush());
        // The bound is checked after each flush, so a batch that does not fit has to start a new
        // file instead of being appended first and moved later.
        EXPECT_LE(std::filesystem::file_size(file), AnalyticsService::kMaxFileBytes) << batch;
    }
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), AnalyticsService::kMaxFileBytes);
    // The newest lines are in the file, the ones just before them in the older one.
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["eventId"], "e:" + std::to_string(written - 1));
    std::ifstream in(older);
    std::string last, line;
    while (std::getline(in, line)) last = line;
    // substr(2) drops the "e:" prefix, so e:1234 gives 1234.
    const int lastOlder =
        std::stoi(nlohmann::json::parse(last)["eventId"].get<std::string>().substr(2));
    // Consecutive numbers across the two files show that the move neither lost nor repeated an
    // event.
    EXPECT_EQ(lastOlder + 1,
              std::stoi(lines.front()["eventId"].get<std::string>().substr(2)));
}

TEST_F(AnalyticsServiceTest, RefusesEventsBeforeItStarts) {
    // The reset in SetUp leaves the service uninitialised and Start is not called, so the event is
    // refused, not held for later.
    EXPECT_FALSE(AnalyticsService::Get().NewDesignEvent("early"));
    EXPECT_EQ(AnalyticsService::Get().bufferedCount(), 0u);
}

TEST_F(AnalyticsServiceTest, KeepsEventsWhileTheFileCannotBeWritten) {
    std::filesystem::create_directories(dir);
    // A plain file named data blocks the folder, so the log inside it cannot be opened. The
    // temporary stream closes at the end of the statement.
    std::ofstream(dir / "data") << "a file where the folder should be";
    auto& service = Start();
    service.NewDesignEvent("kept");
    EXPECT_FALSE(service.Flush());
    EXPECT_EQ(service.bufferedCount(), 1u);
    const std::string error =
        "analytics: cannot write " + service.filePath() + "; events are kept and retried";
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, error));
    std::filesystem::remove(dir / "data");
    EXPECT_TRUE(service.Flush());
    // One line, not two: the failed attempt left nothing behind that the retry repeats.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["eventId"], "kept");
}

TEST_F(AnalyticsServiceTest, WithoutADataFolderEventsAreAcceptedButNotWritten) {
    // Has to come before Start, during which the missing folder is reported.
    platform::DataDir::Set("");
    auto& service = Start();
    EXPECT_TRUE(platform::Log::Contains(
        platform::LogLevel::Warning,
        "analytics: no data folder is set; events are not written to disk"));
    EXPECT_TRUE(service.NewDesignEvent("x"));
    // The accepted event is dropped instead of buffered, so memory does not grow while there is
    // nowhere to write.
    EXPECT_EQ(service.bufferedCount(), 0u);
    EXPECT_TRUE(service.filePath().empty());
}
