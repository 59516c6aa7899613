/*
 * Runs a complete rewarded-ad session through console commands against a booted host, then reads
 * back what analytics wrote. Each command returns an error text, empty on success, while its
 * normal output collects in a stream the test clears between steps. The host lives in an inner
 * scope and quits there, so the analytics file is read only after the session is over.
 */
#include <sstream>

#include "PublisherTest.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/StateDump.h"
#include "economy/FactoryMgr.h"

using platform::LogLevel;

// The real host with the bundle booted beside Launch, driven by console commands.
class AdConsoleTest : public PublisherTest {
protected:
    // Each line of the file is one JSON object. A malformed line makes parse throw and fails the
    // test; a file that is not there gives an empty list.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(root / "data" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AdConsoleTest, WatchARewardedAdThroughTheConsoleAndReadTheAnalyticsFile) {
    // The settings must be on disk before the host boots and reads them.
    WriteSettings();
    {
        game::HostOptions options;
        options.headless = true;
        options.contentDir = (root / "content").string();
        options.dataDir = (root / "data").string();
        options.clock = 1'700'000'000.0;
        game::GameHost host(options);
        host.Boot();
        game::Console console;
        std::ostringstream out;
        game::ConsoleContext ctx{host, out};
        auto run = [&](std::string_view line) { return console.Execute(ctx, line); };

        // No ad has loaded this early. The command itself is accepted, and the refusal appears as
        // a tip in the output.
        EXPECT_EQ(run("spin"), "");
        EXPECT_NE(out.str().find("Please wait, AD not ready"), std::string::npos);
        EXPECT_EQ(run("ad finish"), "no ad is showing");
        EXPECT_EQ(run("wait 2"), "");
        // Clears the tip printed before, because the whole stream is parsed as one JSON document
        // next.
        out.str("");
        EXPECT_EQ(run("ad"), "");
        const auto status = nlohmann::json::parse(out.str());
        EXPECT_EQ(status["ads"]["loaded"], (nlohmann::json{"Inter", "Reward"}));
        EXPECT_EQ(status["ads"]["capOpen"], true);
        EXPECT_EQ(status["analytics"]["queued"], 0);

        out.str("");
        EXPECT_EQ(run("spin"), "");
        EXPECT_EQ(out.str(), "showing a rewarded ad (Spin)\n");
        EXPECT_EQ(run("ad finish"), "");
        // One frame delivers the reward event but is shorter than the 0.1 s the reward waits, so
        // the spin cannot have run yet.
        EXPECT_EQ(run("frames 1"), "");
        EXPECT_FALSE(platform::Log::ContainsText("Get Spin: 0"));  // the spin waits for done
        EXPECT_EQ(run("wait 0.5"), "");
        EXPECT_TRUE(platform::Log::ContainsText("Get Spin: 0"));  // this wheel has no sectors
        EXPECT_NE(out.str().find("\nSpin 0: nothing (no sector)\n"), std::string::npos)
            << out.str();

        // The interstitial break point right after the reward is skipped: the cap restarted.
        EXPECT_EQ(run("ad break"), "");
        EXPECT_TRUE(Logged(LogLevel::Info, "【Skip Inter! IsRemoveAD_False:InterTime_False"));
        const auto ads = game::BuildAdsDump();
        EXPECT_EQ(ads["capOpen"], false);
        // The interval is 15 s and restarted with the reward about half a second ago, so more than
        // 14 must remain.
        EXPECT_GT(ads["timeToNextInterstitial"].get<double>(), 14.0);

        EXPECT_EQ(run("ad fill off"), "");
        EXPECT_EQ(run("wait 1"), "");
        EXPECT_EQ(run("speedboost"), "");  // the flying bonus's ad is "Fly"
        EXPECT_EQ(run("ad close"), "");    // closed early: no reward, and the reload finds no fill
        EXPECT_EQ(run("wait 3"), "");
        // The boost depends on the reward, so closing the ad early must leave it off.
        EXPECT_FALSE(game::FactoryMgr::Instance().BoostOpen);
        const auto dump = game::BuildStateDump(host);
        EXPECT_EQ(dump["ads"]["network"]["fillRate"], 0.0);
        EXPECT_GE(dump["ads"]["requests"]["Reward"]["failures"].get<int>(), 1);
        EXPECT_TRUE(dump.contains("analytics"));
        // A wrong argument and an unknown subcommand both answer with the same usage text.
        EXPECT_EQ(run("ad fill maybe"), "expected: ad [finish|close|fail|fill on|off|break]");
        EXPECT_EQ(run("ad watch Spin"), "expected: ad [finish|close|fail|fill on|off|break]");
        host.Quit();
    }
    std::vector<std::string> designs, ads;
    for (const auto& l : AnalyticsLines()) {
        ASSERT_TRUE(l.contains("time"));
        if (l["kind"] == "design") designs.push_back(l["eventId"].get<std::string>());
        if (l["kind"] == "ad") ads.push_back(l["placement"].get<std::string>());
    }
    // Compared whole and in order: the spin's ad has a Done entry, the one closed early has none.
    EXPECT_EQ(designs, (std::vector<std::string>{"ad_Spin_Reward_Showed", "ad_Spin_Reward_Done",
                                                 "ad_Fly_Reward_Showed"}));
    // Only presence is checked here, since reloads and retries repeat some of these placements.
    for (const char* p :
         {"ad_Total_Reward_Request", "ad_Total_Reward_Loaded", "ad_Total_Reward_Showed",
          "ad_Total_Reward_Displayed", "ad_Total_Reward_Closed", "ad_Total_Interstitial_Loaded"})
        EXPECT_NE(std::find(ads.begin(), ads.end(), p), ads.end()) << p;
}
