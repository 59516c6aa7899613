#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "HeadlessGame.h"
#include "TempContent.h"
#include "actions/PlayerActions.h"
#include "app/AutoPlayer.h"
#include "app/Console.h"
#include "config/RefUpgrade.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "services/SDKBundle.h"
#include "services/SDKBundleSettings.h"

namespace {

using game::AutoPlayer;
using game::CurrencyMgr;
using game::FactoryMgr;

// The portal stays shut, so a complete world keeps the player in it.
struct ClosedPortal {
    ClosedPortal() {
        game::SDKBundle::SetSettingsEdit([](game::SDKBundleSettings& s) { s.portalOpen = false; });
    }
    ~ClosedPortal() { game::SDKBundle::SetSettingsEdit({}); }
    ClosedPortal(const ClosedPortal&) = delete;
    ClosedPortal& operator=(const ClosedPortal&) = delete;
};

// The auto-player on the shipped content, a new game driven by console lines.
class AutoPlayerTest : public HeadlessGameTest {
protected:
    AutoPlayerTest() : HeadlessGameTest(3) {}
    ClosedPortal closedPortal;
    void Run(std::string_view line) { ASSERT_EQ(console.Execute(*ctx, line), "") << line; }
    static game::FactoryInfo* Factory(int id) {
        return FactoryMgr::Instance().GetFactoryInfoFromID(id);
    }
};

// The collect button takes the pool of the factory on screen; the others keep theirs.
TEST_F(AutoPlayerTest, CollectsTheFactoryOnScreenOnly) {
    Run("unlockall");
    Run("wait 20");
    Run("cash 0");
    ASSERT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    const double here = Factory(1)->Coin(), there = Factory(2)->Coin();
    ASSERT_GT(here, 0.0);
    ASSERT_GT(there, 0.0);
    AutoPlayer player(AutoPlayer::Policy::Greedy, false);
    player.Collect();
    EXPECT_EQ(Factory(1)->Coin(), 0.0);
    EXPECT_EQ(Factory(2)->Coin(), there);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), here, 1.0);
}

// With an empty wallet at the last factory and the price of a level lying in the first
// factory's pool, the player walks there, collecting, and buys.
TEST_F(AutoPlayerTest, WalksToTheFactoryWhosePoolPaysForAPurchase) {
    Run("unlockall");
    Run("next");
    Run("next");
    Run("cash 0");
    for (int id : {1, 2, 3}) Factory(id)->SetCoin(0.0);
    Factory(1)->SetCoin(1e4);
    AutoPlayer player(AutoPlayer::Policy::Greedy, false);
    EXPECT_TRUE(player.AnythingAffordable());
    player.Decide(0.0);
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    EXPECT_EQ(Factory(1)->Coin(), 0.0);
    EXPECT_GT(player.actions(), 0);
    EXPECT_LT(CurrencyMgr::Instance().Gold(), 1e4);
}

// On the return from a night away the offline window's x3 costs 50 diamonds: taken when it pays
// more than the diamonds buy in the shop (the first CEO, trained, counts two hours away), else
// closed.
TEST_F(AutoPlayerTest, TakesTheOfflineTripleWhenItPaysMoreThanTheShop) {
    struct Case {
        bool trainFirstCEO;
        bool tripled;
    };
    bool first = true;
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        Run("unlock 1");
        Run("wait 3");
        if (c.trainFirstCEO) {
            Run("hire");
            Run("diamonds 100");
            Run("ceo 1");
        }
        Run("diamonds 100");
        Run("focus lost");
        Run("clock +28800");
        Run("focus gained");
        AutoPlayer player(AutoPlayer::Policy::Reference, false);
        ASSERT_GT(game::actions::OfflineOffer(), 0.0);
        const double cash = CurrencyMgr::Instance().Gold();
        EXPECT_EQ(player.TakeOfflineOffer(), c.tripled) << c.trainFirstCEO;
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.tripled ? 50.0 : 100.0);
        EXPECT_EQ(CurrencyMgr::Instance().Gold() > cash, c.tripled);
        EXPECT_EQ(player.taken().count("offline x3"), c.tripled ? 1u : 0u);
    }
}

// Gifts and chests that come out are taken: the cash gift collected, the chest sold.
TEST_F(AutoPlayerTest, TakesTheGiftsAndChestsThatComeOut) {
    Run("unlock 1");
    AutoPlayer player(AutoPlayer::Policy::Greedy, false);
    auto giftOut = [] {
        for (game::TipInfo* tip : game::TipMgr::Instance().OutTips())
            if (dynamic_cast<game::TipGiftInfo*>(tip)) return true;
        return false;
    };
    for (int i = 0; i < 60 && !giftOut(); ++i) Run("wait 10");
    ASSERT_TRUE(giftOut());
    player.Decide(600.0);
    EXPECT_FALSE(giftOut());
    EXPECT_EQ(player.taken().count("cash gift") + player.taken().count("chest"), 1u);
}

// Every floor of factory 1 at the top level, the rewarded ad loaded: the prestige ad goes to the
// top floor only under the rule that prestiges at the top of each factory, and only the first
// time the factory gets there (a top floor prestiged before and levelled back is left alone).
TEST_F(AutoPlayerTest, PrestigesTheTopFloorOnlyWhenItsRuleSaysSo) {
    struct Case {
        AutoPlayer::PrestigeRule rule;
        int prestigedBefore;
        int prestiged;
    };
    bool first = true;
    for (const Case& c :
         {Case{AutoPlayer::PrestigeRule::Off, 0, 0}, Case{AutoPlayer::PrestigeRule::AtTop, 0, 1},
          Case{AutoPlayer::PrestigeRule::AtTop, 1, 0}}) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        Run("unlockall");
        Run("cash 1e40");
        for (int floor = 1; floor <= 10; ++floor) Run("upgrade " + std::to_string(floor) + " 24");
        for (int i = 0; i < c.prestigedBefore; ++i) {
            Run("wait 6");
            Run("prestige 10");
            Run("wait 10");
            Run("upgrade 10 24");
        }
        Run("cash 0");
        Run("wait 6");
        ASSERT_TRUE(game::actions::RewardedAdReady());
        auto* top = Factory(1)->GetFloorInfoFromID(10);
        ASSERT_EQ(top->PrestigeLv(), c.prestigedBefore);
        ASSERT_TRUE(game::actions::CanPrestige(*top));
        AutoPlayer player(AutoPlayer::Policy::Reference, true);
        player.SetPrestige(c.rule);
        player.Decide(0.0);
        Run("wait 10");
        EXPECT_EQ(top->PrestigeLv(), c.prestigedBefore + c.prestiged)
            << static_cast<int>(c.rule) << " " << c.prestigedBefore;
        EXPECT_EQ(player.adsShown().count("Prestige"), static_cast<size_t>(c.prestiged));
        for (int floor = 1; floor < 10; ++floor)
            EXPECT_EQ(Factory(1)->GetFloorInfoFromID(floor)->PrestigeLv(), 0) << floor;
    }
}

// The shipped content with the shop's first time warp paying 5 minutes of income (for 60
// diamonds) instead of 30, so that a goal further away than its pay is in reach of a test.
class AutoPlayerShortWarpTest : public AutoPlayerTest {
protected:
    AutoPlayerShortWarpTest() {
        for (const auto& entry : std::filesystem::directory_iterator(IF_SOURCE_CONTENT))
            content.CopyShipped(entry.path().filename().string());
        const auto shop = content.root / "refdata" / "shop.tsv";
        std::ifstream in(shop);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string row = "1\tDiamond\tTimeWarp\t60\t1800\t";
        const auto at = text.find(row);
        EXPECT_NE(at, std::string::npos) << "shop.tsv has no 30-minute warp";
        if (at != std::string::npos)
            text.replace(at, row.size(), "1\tDiamond\tTimeWarp\t60\t300\t");
        content.Table("shop", text);
        contentDir = content.path();
    }
    TempContent content;
};

// Every CEO hired and trained and the epic research done, diamonds go to the shop: a time warp
// only while the next floor is further away than the income it pays, unless diamonds pile up
// (400).
TEST_F(AutoPlayerShortWarpTest, KeepsTimeWarpsForAFarGoal) {
    struct Case {
        double minutesToGoal;  // negative: from an empty wallet
        double diamonds;
        bool warped;
    };
    bool first = true;
    for (const Case& c :
         {Case{-1.0, 100.0, true}, Case{2.0, 100.0, false}, Case{2.0, 450.0, true}}) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        Run("diamonds 1e6");
        auto& ceos = game::CEOMgr::Instance();
        while (ceos.HasCEOLock()) ASSERT_TRUE(game::actions::HireCEO().done());
        for (const auto& info : ceos.infoList())
            while (!info->IsMax()) ASSERT_TRUE(game::actions::LevelCEO(*info).done());
        for (const auto& info : game::UpgradeMgr::Instance().AllInfos()) {
            if (info->refUpgrade()->UpgradeType != game::UpgradeType::Epic) continue;
            while (!info->IsMax()) ASSERT_TRUE(game::actions::Research(*info).done());
        }
        Run("cash 1e40");
        for (int f = 1; f <= 9; ++f) {
            const std::string id = std::to_string(f);
            Run("unlock " + id);
            if (Factory(1)->GetFloorInfoFromID(f)->State != game::FloorState::Unlock) {
                Run("skip " + id + " diamond");
                Run("unlock " + id);
            }
        }
        Run("cash 0");
        Run("diamonds " + std::to_string(static_cast<int>(c.diamonds)));
        const double income = AutoPlayer::WorldIncome();
        const double price = Factory(1)->GetFloorInfoFromID(10)->GetUnlockCost();
        ASSERT_GT(price / income, 600.0);  // floor 10, the goal, is over twice the warp away
        if (c.minutesToGoal >= 0.0)
            CurrencyMgr::Instance().SetGold(price - c.minutesToGoal * 60.0 * income);
        AutoPlayer player(AutoPlayer::Policy::Reference, false);
        player.Decide(0.0);
        EXPECT_EQ(player.taken().count("time warp"), c.warped ? 1u : 0u)
            << c.minutesToGoal << " " << c.diamonds;
    }
}

}  // namespace
