#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TempDir.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Soak.h"
#include "app/StateDump.h"
#include "app/UiDump.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/Singleton.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A new game in the headless host on a memory save, the same start every time.
class HeadlessGame {
public:
    HeadlessGame() {
        host = std::make_unique<game::GameHost>(FreshGameOptions(11));
        host->Boot();
        ctx = std::make_unique<game::ConsoleContext>(game::ConsoleContext{*host, out});
    }
    ~HeadlessGame() {
        ctx.reset();
        host.reset();
        game::ResetAllSingletons();
    }
    std::string Run(const std::string& line) { return console.Execute(*ctx, line); }
    nlohmann::json Dump() { return game::BuildStateDump(*host); }

    std::unique_ptr<game::GameHost> host;
    std::ostringstream out;
    std::unique_ptr<game::ConsoleContext> ctx;
    game::Console console;
};

class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::SetStderr(false); }
    void TearDown() override { platform::Log::SetStderr(true); }
    TempDir dir;
};

// A game played through the console with a recorder, then the recording replayed on a new game:
// the same state, to the frame. Reads and prints stay out of the recording, but the start-up
// frames that the first of them ran stay in.
TEST_F(RecordReplayTest, ReplayingARecordedGameGivesTheSameDump) {
    const std::string file = dir / "played.txt";
    nlohmann::json played;
    {
        HeadlessGame game;
        game::Recorder recorder(file);
        ASSERT_TRUE(recorder.ok());
        game.ctx->recorder = &recorder;
        for (const char* line : {"dump /dev/null",  // starts the game: its frames are recorded
                                 "unlock 1",
                                 "wait 8",
                                 "ui /dev/null",
                                 "tap MainWindow/Root/Bottom/btnCollect",
                                 "cash 100000",
                                 "upgrade   1    3",
                                 "windows",
                                 "tap 540 900",
                                 "drag 100 1500 900 1500 0.5",
                                 "fmt 12345",
                                 "tips",
                                 "focus lost",
                                 "clock +600",
                                 "focus gained",
                                 "wait 1",
                                 "offline close",
                                 "collect",
                                 "wait 20.5",
                                 "frames 7",
                                 "tap 10 10"}) {
            ASSERT_EQ(game.Run(line), "") << line;
        }
        // A refused line is not recorded.
        EXPECT_NE(game.Run("tap MainWindow/NoSuchButton"), "");
        played = game.Dump();
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("frames ", 0), 0u) << lines.front();
    for (const std::string& line : lines) {
        for (const char* left : {"dump", "ui", "windows", "fmt", "tips", "tap MainWindow/No"})
            EXPECT_NE(line.rfind(left, 0), 0u) << line;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "upgrade 1 3"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "clock +600"), lines.end());
    EXPECT_GT(played["factories"][0]["floors"][0]["level"].get<int>(), 1);

    HeadlessGame replay;
    for (const std::string& line : lines) ASSERT_EQ(replay.Run(line), "") << line;
    EXPECT_EQ(replay.Dump(), played);
}

// What a window host reports, as the script a replay runs.
TEST_F(RecordReplayTest, RecorderWritesWaitsTimeAwayAndCommands) {
    const std::string file = dir / "rec.txt";
    {
        game::Recorder r(file);
        r.Comment("from a new game");
        r.Elapsed(1.0 / 60.0);
        r.Elapsed(0.5);
        r.Command("tap  MainWindow/Root/Bottom/btnCollect ");
        r.Command("tap 10 20");  // no time between: no wait
        r.Elapsed(0.25);
        r.TimeAway(3600);
        r.Command("focus gained");
        r.Elapsed(2 * 86'400.0 + 3);  // a wait line takes at most a day
        r.Command("   ");             // nothing to write, but the wait before it goes out
        r.Elapsed(4);                 // written when the recorder closes
    }
    EXPECT_EQ(Lines(file),
              (std::vector<std::string>{"# from a new game", "wait 0.516667",
                                        "tap MainWindow/Root/Bottom/btnCollect", "tap 10 20",
                                        "wait 0.25", "clock +3600", "focus gained", "wait 86400",
                                        "wait 86400", "wait 3", "wait 4"}));
}

// A window host's clicks: a button by its path, anything else by its point.
TEST_F(RecordReplayTest, ClicksAreRecordedByTheButtonTheyHit) {
    const std::string file = dir / "clicks.txt";
    {
        HeadlessGame game;
        ASSERT_EQ(game.Run("unlock 1"), "");
        ASSERT_EQ(game.Run("wait 8"), "");
        platform::UiLayout::Run();
        platform::SceneObject* collect = game::FindElement("MainWindow/Root/Bottom/btnCollect");
        ASSERT_NE(collect, nullptr);
        const platform::UiRect r = platform::RectTransform::Of(collect)->screenRect();
        game::Recorder recorder(file);
        recorder.Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        recorder.Click({r.x + r.width * 0.5f, 3.f});  // above the top panel's buttons
        recorder.Drag({100.f, 1500.25f}, {900.f, 1500.f}, 0.5);
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "tap MainWindow/Root/Bottom/btnCollect");
    EXPECT_EQ(lines[1].rfind("tap ", 0), 0u);
    EXPECT_EQ(lines[1].find("/"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "drag 100 1500.3 900 1500 0.5");
}

TEST_F(RecordReplayTest, RecorderThatCannotWriteSaysSo) {
    game::Recorder r(dir / "no/such/folder/rec.txt");
    EXPECT_FALSE(r.ok());
    r.Command("collect");  // harmless
    EXPECT_EQ(r.lines(), 0);
}

// The soak's monkey answers from its seed and the game: two games with the same seed get the
// same lines and end in the same state, and the console takes every line it makes.
TEST_F(RecordReplayTest, MonkeyWithTheSameSeedPlaysTheSameGame) {
    auto play = [](uint64_t seed, std::vector<std::string>& lines) {
        HeadlessGame game;
        EXPECT_TRUE(game.host->RunUntilStarted());
        game::Monkey monkey(seed);
        for (int i = 0; i < 300; ++i) {
            lines.push_back(monkey.Next());
            EXPECT_EQ(game.Run(lines.back()), "") << lines.back();
        }
        EXPECT_GT(monkey.taps(), 0);
        EXPECT_GT(monkey.actions(), 0);
        return game.Dump();
    };
    std::vector<std::string> a, b, c;
    const nlohmann::json first = play(5, a);
    EXPECT_EQ(play(5, b), first);
    EXPECT_EQ(a, b);
    play(6, c);
    EXPECT_NE(a, c);
}

TEST(SoakOptionsTest, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" when the line is good
    };
    const Case cases[] = {
        {{"--soak", "2", "--seed", "4", "--record", "r.txt", "--soak-allow", "x"}, ""},
        {{"--soak", "0"}, "--soak takes a positive number of hours"},
        {{"--soak", "nan"}, "--soak takes a positive number of hours"},
        {{"--soak", "1", "--script", "s.txt"}, "--script is not a soak option (the monkey plays)"},
        {{"--soak-allow", "x", "--headless"}, "--soak-allow needs --soak"},
        {{"--soak", "1", "--simulate", "1"}, "--soak is not a simulator option"},
    };
    for (const Case& c : cases) {
        const game::CommandLine cl = game::ParseCommandLine(c.args);
        EXPECT_EQ(cl.error, c.error) << c.args[0] << " " << c.args[1];
    }
    const game::CommandLine cl = game::ParseCommandLine(cases[0].args);
    EXPECT_EQ(cl.soak.hours, 2.0);
    EXPECT_EQ(cl.soak.allowedErrors, std::vector<std::string>{"x"});
    EXPECT_EQ(cl.host.recordFile, "r.txt");
    EXPECT_EQ(cl.host.seed, 4u);
}

}  // namespace
