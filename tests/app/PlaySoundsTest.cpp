#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "app/UiDump.h"
#include "platform/audio/Audio.h"

namespace {

// A minute of a new game played by taps on the drawn buttons, listening with `sound`.
class PlaySoundsTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        platform::AudioDevice::Install(nullptr);  // a fresh silent device: nothing heard yet
        HeadlessGameTest::SetUp();
    }
    std::string Run(const std::string& line) {
        out.str("");
        const std::string error = console.Execute(*ctx, line);
        EXPECT_EQ(error, "") << line;
        return out.str();
    }
    // Taps the drawn centre of the element at `path` (as `ui` lists it).
    std::string TapDrawn(const std::string& path) {
        Run("wait 0.2");  // a finger's pause, longer than an effect's cooldown
        for (const auto& e : game::BuildUiDump()) {
            if (e["path"].get<std::string>() != path) continue;
            const auto& r = e["rect"];
            const int x = static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2);
            const int y = static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2);
            return Run("tap " + std::to_string(x) + " " + std::to_string(y));
        }
        ADD_FAILURE() << path << " is not drawn";
        return "";
    }
    // The clips started since the last call, as `sound` lists them ("coin", "music loop").
    std::vector<std::string> NewSounds() {
        std::istringstream lines(Run("sound"));
        std::vector<std::string> all;
        for (std::string l; std::getline(lines, l);) {
            if (!l.starts_with("sound: Sound/")) continue;
            const size_t dot = l.find(".wav");
            std::string clip = l.substr(13, dot - 13);
            if (l.find(" loop ") != std::string::npos) clip += " loop";
            all.push_back(clip);
        }
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_heard),
                                       all.end());
        m_heard = all.size();
        return fresh;
    }

private:
    size_t m_heard = 0;
};

using Sounds = std::vector<std::string>;

TEST_F(PlaySoundsTest, EveryActionOfAMinuteOfPlayIsHeardAndTheMusicLoops) {
    const std::string floorUpgrade =
        "Factory_1_1(Clone)/Floors/Floor_Hamster(Clone)/road/productLineUI/btnUpgrade";
    Run("wait 2");
    EXPECT_EQ(NewSounds(), (Sounds{"music loop"}));

    EXPECT_NE(TapDrawn("Factory_1_1(Clone)/FactoryUI/Lock/Sign/btnUpgrade").find("btnUpgrade"),
              std::string::npos);
    EXPECT_EQ(NewSounds(), (Sounds{"click", "unlock"}));

    Run("wait 20");
    TapDrawn("MainWindow/Root/Bottom/btnCollect");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "coin"}));

    Run("cash 100000");
    Run("wait 1");
    TapDrawn(floorUpgrade);
    EXPECT_EQ(NewSounds(), (Sounds{"click", "upgrade"}));

    // The first hire is free; the next, without diamonds, is refused with a toast.
    Run("diamonds 0");
    TapDrawn("MainWindow/Root/Top/LeftPanel/CEO/Ceo00/BtnCeo");
    Run("wait 1");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "window_open"}));
    TapDrawn("CEOWindow/Root/BG/hire/btnHire");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "reward"}));
    TapDrawn("CEOWindow/Root/BG/hire/btnHire");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "refuse"}));
    TapDrawn("CEOWindow/Root/BG/btnClose");
    Run("wait 1");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "window_close"}));

    // The spin: the ad, then the wheel turns, stops and pays.
    TapDrawn("MainWindow/Root/Top/btnSpin");
    Run("wait 1");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "window_open"}));
    TapDrawn("SpinWindow/Root/BG/btnHire");
    Run("ad finish");
    Run("wait 1");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "spin"}));
    Run("wait 4");
    EXPECT_EQ(NewSounds(), (Sounds{"spin_stop", "reward"}));
    TapDrawn("SpinWindow/Root/BG/btnClose");
    Run("wait 1");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "window_close"}));

    // Switched off in the settings window: taps are silent from then on.
    TapDrawn("MainWindow/Root/Top/btnSetting");
    Run("wait 1");
    EXPECT_EQ(NewSounds(), (Sounds{"click", "window_open"}));
    Run("music off");
    Run("wait 20");
    TapDrawn("MainWindow/Root/Bottom/btnCollect");
    EXPECT_EQ(NewSounds(), Sounds{});
}

}  // namespace
