#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TempDir.h"
#include "app/HeadlessHost.h"
#include "app/Options.h"
#include "shell/Singleton.h"

namespace {
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

struct Seen {
    double floor3;      // build progress of floor 3 (one minute)
    int64_t boostLeft;  // seconds left of the x2 boost
};

Seen Read(const std::filesystem::path& file) {
    const auto dump = ReadJson(file);
    Seen s{-1, -1};
    for (const auto& floor : dump["factories"][0]["floors"]) {
        if (floor["id"] == 3) s.floor3 = floor["buildProgress"];
    }
    for (const auto& t : dump["boosts"]["timers"])
        if (t["type"] == "Boost_x2") s.boostLeft = t["secondsLeft"];
    return s;
}

int RunScript(const TempDir& dir, const std::string& name, const std::string& script, double clock,
              std::string* errText = nullptr) {
    game::ResetAllSingletons();
    std::ofstream(dir / name) << script;
    game::HostOptions o;
    o.headless = true;
    o.script = dir / name;
    o.dataDir = dir / "save";
    o.clock = clock;
    std::ostringstream out, err;
    const int rc = game::RunHeadless(o, out, err);
    game::ResetAllSingletons();
    if (errText) *errText = err.str();
    return rc;
}
}  // namespace

// A clock set back neither freezes the build timers nor lengthens the boosts: no time passes
// while it is behind, and every timer resumes where it stood. Forward jumps count as they are.
// Back, forward, back again, then a restart on a clock behind the save.
TEST(ClockRuleTest, ABackwardClockNeitherFreezesTimersNorLengthensBoosts) {
    TempDir dir;
    const std::string d = dir.path() + "/";
    const std::string play =
        "wait 1\nunlock 1\nwait 1\ncash 100000000\nunlock 2\nunlock 3\nboost 1\n"
        "wait 30\ndump " +
        d +
        "a.json\n"
        "clock -100000\nwait 2\ndump " +
        d +
        "b.json\n"
        "clock +20\nwait 1\ndump " +
        d +
        "c.json\n"
        "clock -5000\nframes 1\ndump " +
        d + "d.json\nquit\n";
    ASSERT_EQ(RunScript(dir, "play.txt", play, 1'767'225'600.0), 0);
    const Seen a = Read(dir / "a.json"), b = Read(dir / "b.json"), c = Read(dir / "c.json"),
               e = Read(dir / "d.json");
    EXPECT_NEAR(a.floor3, 30.0 / 60, 0.02);
    EXPECT_NEAR(a.boostLeft, 3570, 1);
    // Back 100000 s, then 2 s of play: the timers went on by 2 s.
    EXPECT_NEAR(b.floor3, 32.0 / 60, 0.02);
    EXPECT_NEAR(b.boostLeft, 3568, 1);
    // Forward 20 s and 1 s of play.
    EXPECT_NEAR(c.floor3, 53.0 / 60, 0.02);
    EXPECT_NEAR(c.boostLeft, 3547, 1);
    // Back again: where they stood.
    EXPECT_NEAR(e.floor3, c.floor3, 0.02);
    EXPECT_NEAR(e.boostLeft, c.boostLeft, 1);

    // The next start is on a clock a year behind the save.
    const std::string again = "wait 1\ndump " + d + "e.json\nstore get LastSeenTime\nquit\n";
    ASSERT_EQ(RunScript(dir, "again.txt", again, 1'767'225'600.0 - 365 * 86400.0), 0);
    const Seen f = Read(dir / "e.json");
    EXPECT_NEAR(f.floor3, 54.0 / 60, 0.02);
    EXPECT_NEAR(f.boostLeft, 3546, 1);
    // The resume at start-up was moved back with the rest.
    EXPECT_LE(ReadJson(dir / "e.json")["offlineDate"].get<double>(),
              1767225600.0 - 365 * 86400.0 + 5);
}

// Clocks outside 2000-01-01 .. 9999-12-31 are refused where they are set.
TEST(ClockRuleTest, ClocksOutsideTheAcceptedRangeAreRefused) {
    for (const char* v : {"1e19", "-1", "0", "nan", "1e308"}) {
        const auto cl = game::ParseCommandLine({"--headless", "--clock", v});
        EXPECT_NE(cl.error.find("--clock"), std::string::npos) << v;
    }
    EXPECT_EQ(game::ParseCommandLine({"--headless", "--clock", "1700000000"}).error, "");
    TempDir dir;
    std::string err;
    EXPECT_EQ(RunScript(dir, "far.txt", "clock +1e308\n", 1'767'225'600.0, &err), 2);
    EXPECT_NE(err.find("Unix seconds from 946684800"), std::string::npos) << err;
    EXPECT_EQ(RunScript(dir, "early.txt", "clock -1767225600\n", 1'767'225'600.0, &err), 2);
    EXPECT_EQ(RunScript(dir, "fine.txt", "clock -86400\nclock +1e6\nquit\n", 1'767'225'600.0, &err),
              0)
        << err;
}
