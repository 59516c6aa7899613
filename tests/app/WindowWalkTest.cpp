/*
 * Plays a headless game through console commands and checks its windows by their open state and by
 * a dump of the laid-out interface. Run executes a line and returns its output or an error text,
 * Open asks the window manager, and Overflows and MaskLeft search a fresh dump. The walks open a
 * window, check that its texts fit, close it and check that nothing stays behind, at two screen
 * sizes. The last test follows purchases and a spin through to the currency balances. Waits stand
 * between a tap and the checks on its result, so the game can advance first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "HeadlessGame.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/UiDump.h"
#include "config/RefShop.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "shell/Singleton.h"
#include "ui/WindowMgr.h"

namespace {

// Every window the main screen opens, driven only through console taps at both screen sizes:
// open, check its texts, close, check nothing of it is left, reopen and close again.
class WindowWalkTest : public HeadlessGameTest {
protected:
    WindowWalkTest() : HeadlessGameTest(5) {}
    // The output buffer is emptied first, so the result belongs to this command alone. A failure
    // comes back with "error: " in front, which callers test with rfind("error", 0), true at
    // position 0 for text that starts with it.
    std::string Run(const std::string& line) {
        out.str("");
        const std::string err = console.Execute(*ctx, line);
        return err.empty() ? out.str() : "error: " + err;
    }
    bool Open(const std::string& name) { return game::WindowMgr::Instance().IsOpen(name); }
    // Texts of the window that do not fit their box, and whether anything of it is laid out.
    std::string Overflows(const std::string& window, bool* present = nullptr) {
        // Collects a space, the path and the quoted text for each entry that does not fit, so an
        // empty result means that all of them fit and a failure shows which did not.
        std::string bad;
        if (present) *present = false;
        for (const auto& e : game::BuildUiDump()) {
            const std::string path = e["path"].get<std::string>();
            // The slash keeps out windows whose names merely begin with this one.
            if (!path.starts_with(window + "/")) continue;
            // Set for any entry below the window, whether or not its text fits.
            if (present) *present = true;
            // An entry without an "overflow" key counts as fitting.
            if (e.contains("overflow") && e["overflow"].get<bool>())
                bad += " " + path + " \"" + e.value("text", "") + "\"";
        }
        return bad;
    }
    // Looks for the name anywhere in a path, so a mask left by any window is found, not just one
    // below the window under test.
    bool MaskLeft() {
        for (const auto& e : game::BuildUiDump())
            if (e["path"].get<std::string>().find("WindowMask") != std::string::npos) return true;
        return false;
    }
};

// One walk: the node to tap, the window that must then be open, and the node that closes it.
struct Entry {
    const char* opener;
    const char* window;
    // Not always inside the window itself: ShopWindow is closed by a button of TopDataWindow.
    const char* closer;
};

// ShopWindow appears four times because four different buttons open it, and each of them is
// walked.
const Entry kEntries[] = {
    {"MainWindow/Root/Bottom/btnShop", "ShopWindow", "TopDataWindow/Root/up/btnClose"},
    {"MainWindow/Root/Bottom/btnMisson", "MissionWindow", "MissionWindow/Root/BG/btnClose"},
    {"MainWindow/Root/Bottom/btnUpgrade", "UpgradeWindow", "UpgradeWindow/Root/BG/btnClose"},
    {"MainWindow/Root/Bottom/btnAchievement", "AchievementWindow",
     "AchievementWindow/Root/BG/btnClose"},
    {"MainWindow/Root/Top/btnSpin", "SpinWindow", "SpinWindow/Root/BG/btnClose"},
    {"MainWindow/Root/Top/btnMultiple", "ShopWindow", "TopDataWindow/Root/up/btnClose"},
    {"MainWindow/Root/Top/btnSetting", "SettingWindow", "SettingWindow/Root/BG/btnOK"},
    {"MainWindow/Root/Top/LeftPanel/CEO/Ceo00/BtnCeo", "CEOWindow", "CEOWindow/Root/BG/btnClose"},
    {"TopDataWindow/Root/up/BG/Coin/BtnAdd", "ShopWindow", "TopDataWindow/Root/up/btnClose"},
    {"TopDataWindow/Root/up/BG/Diamond/BtnAdd", "ShopWindow", "TopDataWindow/Root/up/btnClose"},
};

TEST_F(WindowWalkTest, EveryButtonOfTheMainScreenOpensItsWindowAtBothSizes) {
    // Done once before the loops, so the second screen size continues with the game state the
    // first one left.
    Run("unlock 1");
    Run("wait 3");
    // Whole console commands, handed to Run as they stand. The second size is exactly half of the
    // first, so the proportions stay the same.
    for (const char* size : {"screen 1080 1920", "screen 540 960"}) {
        Run(size);
        for (const Entry& e : kEntries) {
            SCOPED_TRACE(std::string(size) + " " + e.opener);
            // The second round shows that a closed window can be opened again and closes as
            // completely as before.
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(Run(std::string("tap ") + e.opener).rfind("error", 0), std::string::npos);
                Run("wait 1");
                // Stops the test here, as the checks and the closing tap below make no sense
                // without the open window.
                ASSERT_TRUE(Open(e.window));
                Run("ui /dev/null");
                EXPECT_EQ(Overflows(e.window), "");
                EXPECT_EQ(Run(std::string("tap ") + e.closer).rfind("error", 0), std::string::npos);
                Run("wait 1");
                EXPECT_FALSE(Open(e.window));
                // Starts as true so that the check below passes only if Overflows has really
                // searched the dump and found nothing. The returned text is not needed here.
                bool present = true;
                Run("ui /dev/null");
                Overflows(e.window, &present);
                EXPECT_FALSE(present) << e.window << " left something on screen";
                // Checked apart from the window, since the mask's path need not lie below the
                // window's name.
                EXPECT_FALSE(MaskLeft());
            }
        }
    }
}

// Windows opened from elsewhere (tips, floors, the offline clock, the rating prompt, the ad
// network): their texts fit at both sizes too, filled with the data they open with.
TEST_F(WindowWalkTest, EveryOtherWindowFitsAtBothSizes) {
    Run("unlock 1");
    Run("wait 3");
    const char* names[] = {
        "CEOUpgradeWindow", "OfflineWindow",  "ResetFloorWindow", "NewWorldWindow",
        "NewFloorWindow",   "TipGuideWindow", "TipNewsWindow",    "TipGiftWindow",
        "GoldItemWindow",   "RateWindow",     "SignWindow",       "AdWindow",
        "SettingWindow",    "PauseWindow",    "BattleWindow",     "GameOverWindow"};
    for (const char* size : {"screen 1080 1920", "screen 540 960"}) {
        Run(size);
        for (const char* name : names) {
            SCOPED_TRACE(std::string(size) + " " + name);
            // Stricter than the check on taps: opening must give no error and print nothing at
            // all.
            EXPECT_EQ(Run(std::string("open ") + name), "");
            Run("wait 1");
            ASSERT_TRUE(Open(name));
            Run("ui /dev/null");
            EXPECT_EQ(Overflows(name), "");
            // Closed by name through the window manager, so this list needs no closing button for
            // each window.
            game::WindowMgr::Instance().CloseWindow(name);
            Run("wait 1");
            bool present = true;
            Run("ui /dev/null");
            Overflows(name, &present);
            EXPECT_FALSE(present);
            EXPECT_FALSE(MaskLeft());
        }
    }
    // An unknown name must be reported as an error, which also shows that the empty results above
    // mean success.
    EXPECT_EQ(Run("open NoSuchWindow"), "error: no window NoSuchWindow");
}

TEST_F(WindowWalkTest, MainActionsThroughConsoleTaps) {
    Run("unlock 1");
    Run("cash 1000000");
    Run("wait 3");
    // A research level charges its cost.
    Run("tap MainWindow/Root/Bottom/btnUpgrade");
    Run("wait 1");
    // The first entry of the Common list is the one behind the node upgrade1 tapped below: the
    // list counts from 0, the nodes from 1.
    game::UpgradeInfo* first =
        game::UpgradeMgr::Instance().GetTypeList(game::UpgradeType::Common)[0];
    // Cost and gold are read before the tap, because the purchase changes both the level and the
    // balance.
    const double cost = first->GetCost();
    const double cash = game::CurrencyMgr::Instance().Gold();
    const std::string said =
        Run("tap UpgradeWindow/Root/BG/Common/panel/upgrades/upgrade1/BG/Btns/btnUpgrade");
    EXPECT_EQ(said.rfind("error", 0), std::string::npos) << said;
    EXPECT_EQ(first->Lv(), 1);
    // Allows a difference of up to 1 instead of asking for exact equality between doubles.
    EXPECT_NEAR(game::CurrencyMgr::Instance().Gold(), cash - cost, 1.0);
    // The window is closed before the next button of the main screen is tapped.
    Run("tap UpgradeWindow/Root/BG/btnClose");
    Run("wait 1");
    // A shop item bought with diamonds grants it.
    Run("diamonds 100");
    Run("tap MainWindow/Root/Bottom/btnShop");
    Run("wait 1");
    // Taken after the shop has opened and just before the purchase, so the comparison below spans
    // as little else as possible.
    const double before = game::CurrencyMgr::Instance().Gold();
    Run("tap ShopWindow/Root/Scroll/groups/TimeWarp/plane/item1/BG/btnBuy");
    const int price =
        game::ShopMgr::Instance().GetTypeList(game::ItemType::TimeWarp)[0]->refShop->Param;
    // Exact, so it relies on the balance being 100 after the command above: with a price of 30,
    // for example, 70 must remain.
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), 100 - price);
    // The item pays in gold; the test asks for a rise and leaves the amount open.
    EXPECT_GT(game::CurrencyMgr::Instance().Gold(), before);
    Run("tap TopDataWindow/Root/up/btnClose");
    Run("wait 1");
    EXPECT_FALSE(Open("ShopWindow"));
    // A spin pays once the ad is watched and the wheel stops.
    Run("tap MainWindow/Root/Top/btnSpin");
    Run("wait 1");
    // Both balances are noted because the prize may be in either currency.
    const double d0 = game::CurrencyMgr::Instance().Diamond();
    const double c0 = game::CurrencyMgr::Instance().Gold();
    // The order matters: the tap starts the ad, the ad must finish before the spin can pay, and
    // the wait gives the wheel time to stop.
    Run("tap SpinWindow/Root/BG/btnHire");
    Run("ad finish");
    Run("wait 5");
    EXPECT_TRUE(game::CurrencyMgr::Instance().Diamond() > d0 ||
                game::CurrencyMgr::Instance().Gold() > c0);
}

}  // namespace
