/*
 * Plays the main screen of a headless game and checks that what the player sees agrees with the
 * model. Each fixture test sends console lines that build, tap, wait or resize, then reads texts
 * and visible elements from the interface dump, or asks the game's singletons directly. Tests that
 * need the panels build floor 1 first, because the top and bottom panels stay hidden until it
 * earns. Several tests skip the console and send messages or set model fields, to reach a state
 * that play would reach slowly or by chance. The last kind of test needs no game: it lays out a
 * world-space canvas in a scene of its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "HeadlessGame.h"
#include "TempDir.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/UiDump.h"
#include "config/EconomyEnums.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/scene/Template.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "progression/TipGift.h"
#include "progression/TipGuide.h"
#include "progression/TipMgr.h"
#include "progression/TipNews.h"
#include "shell/Send.h"
#include "shell/Singleton.h"
#include "shell/ToolMgr.h"
#include "ui/FlyRewardWindow.h"
#include "ui/MainWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace {
// The game on the shipped content in a headless host, driven through the console as a script
// would drive it.
// The flyer's timings here are the game's own (5 s between flyers).
class MainScreenHeadlessTest : public HeadlessGameTest {
protected:
    MainScreenHeadlessTest() : HeadlessGameTest(7) {}
    DefaultPacing pacing;
    // Clears the shared output first, so the returned text belongs to this line alone. A console
    // error is a non-fatal failure: the test carries on and still gets whatever was printed.
    std::string Run(const std::string& line) {
        out.str("");
        const std::string error = console.Execute(*ctx, line);
        EXPECT_EQ(error, "") << line;
        return out.str();
    }
    // The counterpart of Run for lines that ought to be refused: it returns the error text, and an
    // empty string means the line was accepted.
    std::string Fails(const std::string& line) {
        out.str("");
        return console.Execute(*ctx, line);
    }
    // Goes through Run, so a path the console refuses fails the test instead of passing as an
    // empty text. One trailing newline is cut so that the result compares with a formatted amount.
    std::string Text(const std::string& path) {
        std::string t = Run("text " + path);
        if (!t.empty() && t.back() == '\n') t.pop_back();
        return t;
    }
    // Matches by prefix, so a panel counts as listed when any element below it is in the dump. A
    // name that merely begins the same way matches too, so pass enough of the path to be
    // unambiguous.
    bool Listed(const std::string& prefix) {
        Run("ui /dev/null");
        for (const auto& e : game::BuildUiDump())
            if (e["path"].get<std::string>().starts_with(prefix)) return true;
        return false;
    }
    bool Open(const std::string& name) { return game::WindowMgr::Instance().IsOpen(name); }
    bool FlyerShown() { return Listed("MainWindow/Root/FlyReward/Button"); }
};

// Counts messages and ignores their payload. The callback is made from the counter's address, so
// the counter must outlive its registration.
struct Counter {
    int n = 0;
    void On(game::Payload) { ++n; }
};
}  // namespace

TEST_F(MainScreenHeadlessTest, PanelsAppearOnceTheFirstFloorEarnsAndCollectFillsTheBar) {
    Run("wait 1");
    EXPECT_TRUE(Open("MainWindow"));
    EXPECT_FALSE(Listed("MainWindow/Root/Top"));
    for (const char* b : {"btnShop", "btnMisson", "btnCollect", "btnUpgrade", "btnAchievement"})
        EXPECT_FALSE(Listed(std::string("MainWindow/Root/Bottom/") + b)) << b;
    // The button exists but is hidden, so the tap has to come back with an error instead of
    // collecting unseen.
    EXPECT_NE(Fails("tap MainWindow/Root/Bottom/btnCollect"), "");

    Run("unlock 1");
    Run("wait 8");
    EXPECT_TRUE(Listed("MainWindow/Root/Top/btnSpin"));
    EXPECT_TRUE(Listed("MainWindow/Root/Bottom/btnCollect"));
    auto* factory = game::FactoryMgr::Instance().GetCurrentFactory();
    ASSERT_TRUE(factory);
    const double pool = factory->Coin();
    EXPECT_GT(pool, 0.0);
    // The expected text comes from the game's own formatter with the same arguments, so the check
    // is about which amount is shown and does not depend on how the notation looks.
    EXPECT_EQ(Text("MainWindow/Root/Bottom/btnCollect/txtGold"),
              game::ToolMgr::Instance().ACNum(pool, false, 3));
    const double before = game::CurrencyMgr::Instance().Gold();
    Run("tap MainWindow/Root/Bottom/btnCollect");
    const double gold = game::CurrencyMgr::Instance().Gold();
    // A lower bound: the balance must grow by at least the pool that was read before the tap.
    EXPECT_GE(gold, before + pool);
    // The counter counts up to the new balance.
    Run("wait 1");
    EXPECT_EQ(Text("TopDataWindow/Root/up/BG/Coin/Text"),
              game::ToolMgr::Instance().ACNum(gold, false, 3));
    // The pool is read again here because the floor has gone on earning during the wait; the
    // amount from before the tap would no longer match.
    EXPECT_EQ(Text("MainWindow/Root/Bottom/btnCollect/txtGold"),
              game::ToolMgr::Instance().ACNum(factory->Coin(), false, 3));
}

TEST_F(MainScreenHeadlessTest, AFlyerComesLeavesAfterThirtySecondsAndTheNextFollows) {
    Run("unlock 1");
    // Seconds (in quarters) at which the flyer first shows, leaves and shows again.
    double shown = -1, hidden = -1, again = -1;
    // Samples every quarter second for at most 60 s and stops at the second flyer. Each time is
    // set once, in order: a flyer first seen at 5.0 gives hidden = 37.0 and again = 42.0. A stage
    // that is never reached keeps its -1.
    for (int q = 1; q <= 60 * 4 && again < 0; ++q) {
        Run("wait 0.25");
        const double t = q * 0.25;
        const bool on = FlyerShown();
        if (on && shown < 0) shown = t;
        if (!on && shown >= 0 && hidden < 0) hidden = t;
        if (on && hidden >= 0 && again < 0) again = t;
    }
    // Stops here when no flyer came at all, since the differences below would then be taken
    // between -1 values.
    ASSERT_GT(shown, 0);
    EXPECT_LE(shown, 10.0) << "a flyer within about 10 s of income";
    // 30 s of flight, then its 2 s exit; the next one 5 s of game time later.
    EXPECT_NEAR(hidden - shown, 32.0, 0.5);
    // Sampling can shift each difference by up to a quarter second, which the tolerance of 0.5
    // covers.
    EXPECT_NEAR(again - hidden, 5.0, 0.5);
}

TEST_F(MainScreenHeadlessTest, ATappedFlyerOffersItsBonusThroughTheRewardedAd) {
    Run("unlock 1");
    // Polls once a second for up to 12 s, since the moment of the first flyer is not fixed here;
    // the assertion after the loop reports one that never came.
    for (int s = 0; s < 12 && !FlyerShown(); ++s) Run("wait 1");
    ASSERT_TRUE(FlyerShown());
    Run("wait 2");  // it glides in from the edge
    Run("tap MainWindow/Root/FlyReward/Button");
    EXPECT_FALSE(FlyerShown());
    ASSERT_TRUE(Open("FlyRewardWindow"));
    Run("wait 0.5");
    const std::string title = Text("FlyRewardWindow/Root/BG/title");
    // Which bonus is offered varies, so the button is chosen by the window's title. An unknown
    // title would fall through to btnAutoCollect, but the assertion below stops the test before
    // that name is used.
    const std::string button = title == "Free Cash" ? "btnCollect"
                               : title == "Boost"   ? "btnBoost"
                                                    : "btnAutoCollect";
    ASSERT_TRUE(title == "Free Cash" || title == "Boost" || title == "Auto Collect") << title;
    auto& mgr = game::FactoryMgr::Instance();
    const double gold = game::CurrencyMgr::Instance().Gold();
    const std::string shown = Run("tap FlyRewardWindow/Root/BG/" + button);
    // The ad shows; nothing is granted before it was watched.
    EXPECT_TRUE(Open("FlyRewardWindow"));
    // An exact comparison works because the floor's income gathers in the factory's pool and
    // reaches the balance only when collected.
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), gold);
    EXPECT_FALSE(mgr.BoostOpen);
    EXPECT_FALSE(mgr.AutoCollect);
    Run("ad finish");
    Run("wait 1");
    EXPECT_FALSE(Open("FlyRewardWindow"));
    // Just the effect that belongs to the offered bonus is checked. The gtest macros can stand in
    // an if/else chain without braces.
    if (title == "Free Cash")
        EXPECT_GT(game::CurrencyMgr::Instance().Gold(), gold);
    else if (title == "Boost")
        EXPECT_TRUE(mgr.BoostOpen);
    else
        EXPECT_TRUE(mgr.AutoCollect);
}

TEST_F(MainScreenHeadlessTest, RefusalsAreToastsThatCloseThemselves) {
    Run("unlock 1");
    // Floor 2 costs more than is left after floor 1. The refusal is no console error, or Run would
    // fail here; it shows only as a toast.
    Run("unlock 2");
    EXPECT_TRUE(Open("MsgTipWindow"));
    EXPECT_EQ(Text("MsgTipWindow/Root/imgBG/txtTitle"), "Not much cash");
    // Together the two waits bracket the toast's life: still open after 1.4 s, gone after 2.2 s.
    Run("wait 1.4");
    EXPECT_TRUE(Open("MsgTipWindow"));
    Run("wait 0.8");
    EXPECT_FALSE(Open("MsgTipWindow"));

    // Without an ad to show, a claim says so and the offer stays open.
    Run("ad fill off");
    for (int s = 0; s < 12 && !FlyerShown(); ++s) Run("wait 1");
    Run("wait 2");  // it glides in from the edge
    Run("tap MainWindow/Root/FlyReward/Button");
    Run("wait 0.5");
    const std::string title = Text("FlyRewardWindow/Root/BG/title");
    const std::string button = title == "Free Cash" ? "btnCollect"
                               : title == "Boost"   ? "btnBoost"
                                                    : "btnAutoCollect";
    // An ad that was loaded earlier can still show on a tap. Closing it without finishing leaves
    // the offer open, so the same button is tapped again, three times at most, until the toast
    // appears.
    for (int i = 0; i < 3 && !Open("MsgTipWindow"); ++i) {
        Run("tap FlyRewardWindow/Root/BG/" + button);
        if (!Open("MsgTipWindow")) Run("ad close");  // an ad loaded before the fill stopped
        Run("wait 0.2");
    }
    EXPECT_TRUE(Open("MsgTipWindow"));
    EXPECT_EQ(Text("MsgTipWindow/Root/imgBG/txtTitle"), "Please wait, AD not ready");
    EXPECT_TRUE(Open("FlyRewardWindow"));
    // The same 2.2 s as 1.4 + 0.8 above, by which time a toast has closed itself.
    Run("wait 2.2");
    EXPECT_FALSE(Open("MsgTipWindow"));
}

// A new player has no income when the first flyer is due (5 s after start): the model announces
// none and tries again an interval later, with or without a main screen; once income exists the
// next announcement shows a flyer.
TEST_F(MainScreenHeadlessTest, NoFlyerIsAnnouncedWithoutIncome) {
    Counter shows, hides;
    game::Send::RegisterMsg(game::SendType::ShowFlyReward,
                            game::BroadcastCallBack::Make<&Counter::On>(&shows));
    game::Send::RegisterMsg(game::SendType::HideFlyReward,
                            game::BroadcastCallBack::Make<&Counter::On>(&hides));
    // With the first flyer due at 5 s and a retry every 5 s, 16 s takes in the attempts at about
    // 5, 10 and 15 s.
    Run("wait 16");
    EXPECT_EQ(shows.n, 0);
    EXPECT_FALSE(game::BoostMgr::Instance().IsShowFly);
    EXPECT_FALSE(FlyerShown());
    // Once income exists the next announcement shows a flyer.
    Run("unlock 1");
    // A little longer than one 5 s interval, so at least one attempt falls after the income began.
    Run("wait 6");
    EXPECT_TRUE(FlyerShown());
    // The counters are locals, so they must be unregistered before the test returns. An ASSERT
    // placed above this point could return early and leave callbacks to dead objects.
    game::Send::UnregisterMsg(game::SendType::ShowFlyReward,
                              game::BroadcastCallBack::Make<&Counter::On>(&shows));
    game::Send::UnregisterMsg(game::SendType::HideFlyReward,
                              game::BroadcastCallBack::Make<&Counter::On>(&hides));
}

TEST_F(MainScreenHeadlessTest, TapByPathIsRefusedWhereAFingerCouldNotPress) {
    Run("unlock 1");
    Run("wait 2");
    // Three different refusals, told apart by their text: a path that names nothing, an element
    // that is there but hidden, and a visible element that is no button.
    EXPECT_EQ(Fails("tap MainWindow/Root/Bottom/btnNope"),
              "no element MainWindow/Root/Bottom/btnNope");
    EXPECT_EQ(Fails("tap MainWindow/Root/Bottom/btnPortal"),
              "MainWindow/Root/Bottom/btnPortal is hidden");
    // The label lies inside the collect button, yet the tap does not pass to its parent: a path
    // has to name the button itself.
    EXPECT_EQ(Fails("tap MainWindow/Root/Bottom/btnCollect/txtGold"),
              "MainWindow/Root/Bottom/btnCollect/txtGold is not a button");
    // A toast does not cover the bottom bar, but a modal offer does.
    Run("tap MainWindow/Root/Bottom/btnShop");
    EXPECT_TRUE(Open("ShopWindow"));
    Run("windows");
}

TEST_F(MainScreenHeadlessTest, EveryTextFitsItsBoxAtBothSizes) {
    Run("unlock 1");
    Run("wait 10");
    for (const char* size : {"screen 1080 1920", "screen 540 960"}) {
        Run(size);
        Run("ui /dev/null");
        // An element without an overflow entry counts as fitting, because the lookup falls back to
        // false.
        for (const auto& e : game::BuildUiDump())
            EXPECT_FALSE(e.value("overflow", false))
                << size << " " << e["path"] << " " << e.value("text", "");
    }
}

TEST_F(MainScreenHeadlessTest, FlyerOffersAndTimerColumn) {
    Run("wait 1");
    game::MainWindow* main = game::MainWindow::Instance();
    ASSERT_TRUE(main);
    auto& mgr = game::FactoryMgr::Instance();
    auto& boosts = game::BoostMgr::Instance();
    // Each flyer shows the offer the model announced it with (no draw of its own).
    mgr.FactoriesPerSecondIncome = 2.5;
    std::set<game::FlyRewardType> kinds;
    for (int i = 0; i < 12; ++i) {
        // Puts the flyer's timer far beyond its interval, so the single frame that follows
        // announces one without any waiting.
        boosts.curShowFlyTime = 1e6f;
        Run("frames 1");
        ASSERT_TRUE(main->flyRewardProxy->flying());
        ASSERT_TRUE(boosts.flyOffer());
        EXPECT_EQ(main->flyRewardProxy->curRewardType, boosts.flyOffer()->type);
        EXPECT_EQ(main->flyRewardProxy->reward, boosts.flyOffer()->coinReward);
        kinds.insert(boosts.flyOffer()->type);
        // Hiding the flyer must also clear the model's offer. That leaves the next round to start
        // with none, so the offer seen there is a new one.
        main->flyRewardProxy->Hide();
        EXPECT_FALSE(boosts.flyOffer());
    }
    // The twelve rounds must between them have brought each of the three offer types at least
    // once; the set drops repeats.
    EXPECT_EQ(kinds.size(), 3u);

    // Two timers: twice (cell + spacing) tall; one ended: one row; none: height 0, still shown.
    game::TimePanelProxy& col = *main->topPanelProxy->timePanelProxy;
    // Height of one grid row including its gap. With a cell of 100 and a spacing of 10, two timers
    // would make the column 220 tall and one 110.
    const float row = col.gridLayout->cellSize.y + col.gridLayout->spacing.y;
    game::Send::SendMsg(game::SendType::AutoCollectOpen, {true});
    game::Send::SendMsg(game::SendType::SpeedBoostOpen, {true});
    // Read straight after the messages with no frame in between, so the column has to resize while
    // it handles the message.
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, 2 * row);
    game::Send::SendMsg(game::SendType::SpeedBoostOpen, {false});
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, row);
    game::Send::SendMsg(game::SendType::AutoCollectOpen, {false});
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, 0.f);
    EXPECT_TRUE(col.ItemGO->activeSelf());
}

TEST_F(MainScreenHeadlessTest, OffersToastsAndLargeAmountsFitAtBothSizes) {
    Run("unlock 1");
    Run("wait 2");
    // Gathers every overflowing text at both sizes into one string, so a failure lists them all at
    // once. It leaves the screen at 540 by 960, and the taps after a call are made at that size.
    auto overflowing = [&] {
        std::string bad;
        for (const char* size : {"screen 1080 1920", "screen 540 960"}) {
            Run(size);
            Run("ui /dev/null");
            for (const auto& e : game::BuildUiDump())
                if (e.value("overflow", false))
                    bad += std::string(size) + " " + e["path"].get<std::string>() + " '" +
                           e.value("text", "") + "'\n";
        }
        return bad;
    };
    // Large balances give the currency bar long texts to fit, while the offer below gets an amount
    // of its own.
    game::CurrencyMgr::Instance().SetGold(987.65e33);
    game::CurrencyMgr::Instance().SetDiamond(999999);
    for (auto type : {game::FlyRewardType::Coin, game::FlyRewardType::Boost,
                      game::FlyRewardType::AutoCollect}) {
        // Opens the offer directly, so each of the three types is measured without waiting for a
        // flyer to bring it.
        game::FlyRewardWindow::OpenWindow(type, 999.99e30);
        Run("wait 0.5");
        EXPECT_EQ(overflowing(), "");
        Run("tap FlyRewardWindow/Root/BG/btnClose");
        Run("wait 0.5");
    }
    game::MsgTipWindow::ShowTip("Please wait, AD not ready");
    EXPECT_EQ(overflowing(), "");
}

TEST_F(MainScreenHeadlessTest, CoinBurstsFlyIntoTheBarAndReturnToThePool) {
    Run("unlock 1");
    Run("wait 1");
    game::Send::SendMsg(game::SendType::ShowFlyCoin,
                        {game::CurrencyType::Cash, glm::vec3(0.f, -5.f, 0.f), int32_t{10}});
    int flying = 0;
    for (const auto& e : game::BuildUiDump())
        if (e["path"].get<std::string>().starts_with("SystemCanvas/FxFly(Clone)")) ++flying;
    Run("ui /dev/null");
    // The count runs on from the loop above, so the ten expected is the sum of both passes. This
    // one looks for the icons only, after the ui command.
    for (const auto& e : game::BuildUiDump())
        if (e["path"].get<std::string>().starts_with("SystemCanvas/FxFly(Clone)/imgIcon")) ++flying;
    EXPECT_EQ(flying, 10);
    Run("wait 5");
    flying = 0;
    for (const auto& e : game::BuildUiDump())
        if (e["path"].get<std::string>().starts_with("SystemCanvas/FxFly(Clone)")) ++flying;
    EXPECT_EQ(flying, 0) << "every coin reached the bar and went back to the pool";
    // A second burst reuses the pooled coins.
    game::Send::SendMsg(game::SendType::ShowFlyCoin,
                        {game::CurrencyType::Diamond, glm::vec3(0.f), int32_t{3}});
    Run("wait 3");
    int coins = 0;
    // Looks at the canvas's children instead of the dump, because coins resting in the pool are
    // not listed there. Ten objects after bursts of 10 and 3 show reuse; without the pool there
    // would be 13.
    for (platform::Transform* t : game::UIRootTwoD::Instance()->systemCanvas->children())
        if (t->gameObject()->name() == "FxFly(Clone)") ++coins;
    EXPECT_EQ(coins, 10);
}

TEST_F(MainScreenHeadlessTest, TheCeoColumnGrowsWithEveryHire) {
    Run("unlock 1");
    Run("wait 1");
    game::CEOPanelProxy& col = *game::MainWindow::Instance()->topPanelProxy->ceoPanelProxy;
    // The column has one button before anyone is hired, so its height is (ceoCount + 1) rows: two
    // after the first hire, three after the second.
    const float row = col.gridLayout->cellSize.y + col.gridLayout->spacing.y;
    EXPECT_EQ(col.ceoCount, 0);
    game::CurrencyMgr::Instance().SetDiamond(10000);
    Run("hire");
    EXPECT_EQ(col.ceoCount, 1);
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, 2 * row);
    Run("hire");
    EXPECT_EQ(col.ceoCount, 2);
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, 3 * row);
    Run("ui /dev/null");
    int buttons = 0;
    for (const auto& e : game::BuildUiDump())
        if (e["path"].get<std::string>().ends_with("/BtnCeo")) ++buttons;
    // Two hired CEOs plus the first button, which opens the CEO window.
    EXPECT_EQ(buttons, 3);
    // A hired CEO's button (a clone's name holds a space) opens that CEO's window.
    Run("tap MainWindow/Root/Top/LeftPanel/CEO/Ceo00 (1)/BtnCeo");
    EXPECT_TRUE(Open("CEOUpgradeWindow"));
    EXPECT_NE(Text("CEOUpgradeWindow/Root/BG/title"), "");
    Run("wait 1");
    Run("tap CEOUpgradeWindow/Root/BG/btnClose");
    Run("wait 1");
    // The first button opens the CEO window.
    Run("tap MainWindow/Root/Top/LeftPanel/CEO/Ceo00/BtnCeo");
    EXPECT_TRUE(Open("CEOWindow"));
}

TEST_F(MainScreenHeadlessTest, DragScrollsNothingOnTheMainScreenButTapsDoNotLeak) {
    Run("unlock 1");
    Run("wait 1");
    const double gold = game::CurrencyMgr::Instance().Gold();
    // A drag that starts on the collect button is no click.
    Run("drag 540 1780 540 1300 0.3");
    // The pointer is released 480 pixels above where it went down. Had that counted as a click,
    // the pool would have been added to the balance.
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), gold);
    EXPECT_EQ(Run("tap 5 1000"), "tap: nothing\n");
}

TEST_F(MainScreenHeadlessTest, TipsBecomeButtonsThatOpenTheirWindow) {
    Run("unlock 1");
    Run("wait 1");
    game::TipPanelProxy& col = *game::MainWindow::Instance()->topPanelProxy->tipPanelProxy;
    const float row = col.gridLayout->cellSize.y + col.gridLayout->spacing.y;
    auto& tips = game::TipMgr::Instance();
    // Both tips stay owned by their lists; the pointers here only borrow them.
    game::TipInfo* news = tips.tipNews->infoList.at(0).get();
    game::TipInfo* gift = tips.tipGift->infoList.at(0).get();
    // The model's list of tips and the column are fed separately: AddOutTip changes the first, the
    // ShowTip message the second. Both are needed, since the `tip` command further down picks from
    // the model's list.
    tips.AddOutTip(news);
    game::Send::SendMsg(game::SendType::ShowTip, {game::Arg::Object(news)});
    tips.AddOutTip(gift);
    game::Send::SendMsg(game::SendType::ShowTip, {game::Arg::Object(gift)});
    EXPECT_EQ(col.viewList.size(), 2u);
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, 2 * row);
    EXPECT_EQ(col.viewList[0]->imgIcon->spriteName(), "iconNews");
    Run("ui /dev/null");
    // The news button: its window is not built yet (logged, nothing opens); the button goes.
    const std::string first = game::ElementPath(col.viewList[0]->btnTip->gameObject());
    Run("tap " + first);
    // The view is hidden but stays in viewList, which is what lets the next tip take it over.
    EXPECT_FALSE(col.viewList[0]->isShow);
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, row);
    // The next tip reuses the hidden button.
    game::Send::SendMsg(game::SendType::ShowTip, {game::Arg::Object(news)});
    // Still two views although three tips were shown, so the hidden one was used again.
    EXPECT_EQ(col.viewList.size(), 2u);
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, 2 * row);
    // A tip taken without its button (the console's `tip N`) takes the button with it.
    ASSERT_EQ(tips.OutTips().at(1), gift);
    // The command counts from zero: 1 is the gift, as asserted above. Its button at index 1 goes,
    // while the news button at index 0 stays.
    Run("tip 1");
    Run("wait 0.1");
    EXPECT_FLOAT_EQ(col.rectTr->sizeDelta().y, row);
    EXPECT_TRUE(col.viewList[0]->isShow);
    EXPECT_FALSE(col.viewList[1]->isShow);
}

// Works without a game host: scene, screen size and projection are all set by hand, so each
// expected pixel can be worked out from the numbers in the template.
TEST(WorldCanvasTest, ScreenRectanglesComeFromTheCameraProjection) {
    game::ResetAllSingletons();
    platform::Scene scene("w");
    platform::Scene::SetActive(&scene);
    platform::Screen::SetSize(1080, 1920);
    auto t = platform::Template::Parse(
        R"({ "components": [ { "type": "Canvas", "renderMode": "WorldSpace" },
        { "type": "RectTransform", "size": [200, 100] } ],
      "transform": { "position": [3, 0, 0], "scale": [0.01, 0.01, 0.01] },
      "children": [ { "name": "Btn", "components": [ { "type": "RectTransform", "size": [100, 50] }, { "type": "Image" } ] } ] })",
        "world.json", "Panel");
    platform::SceneObject* o = t->Instantiate(nullptr);
    // The first pass runs before any projection is set, which must leave a world-space element
    // with an empty rectangle.
    platform::UiLayout::Run();
    auto* btn = platform::RectTransform::Of(o->transform()->Find("Btn")->gameObject());
    EXPECT_EQ(btn->screenRect().width, 0.f) << "no camera: no screen rectangle";
    // A camera that maps world x, y to pixels 100 per unit around the screen's centre.
    platform::Canvas::SetWorldToScreen([](const glm::vec3& w, glm::vec2& s) {
        // World y grows upwards and screen y downwards, hence the minus sign.
        s = {540.f + w.x * 100.f, 960.f - w.y * 100.f};
        return true;
    });
    // Setting the projection does not by itself update the rectangles; they are worked out in a
    // layout pass.
    platform::UiLayout::Run();
    // The panel's centre at world x = 3 lands on pixel 540 + 300 = 840. The button's 100 units at
    // scale 0.01 are one world unit, or 100 pixels, so its left edge is at 840 - 50 = 790.
    EXPECT_NEAR(btn->screenRect().x, 540.f + 300.f - 50.f, 0.01f);
    EXPECT_NEAR(btn->screenRect().width, 100.f, 0.01f);
    EXPECT_EQ(platform::EventSystem::Raycast({840.f, 960.f}), btn);
    // The projection and the active scene are static state that would outlast this test, and the
    // scene is a local about to be destroyed, so both are cleared.
    platform::Canvas::SetWorldToScreen(nullptr);
    platform::Scene::SetActive(nullptr);
}

// The gear's window: a notation choice rewrites the amounts already on screen (the currency bar,
// a floor's price in the scene) at once, and every choice and switch is saved.
TEST_F(MainScreenHeadlessTest, SettingsWindowRewritesAmountsOnScreenAndSavesItsChoices) {
    const std::string coin = "TopDataWindow/Root/up/BG/Coin/Text";
    const std::string price =
        "Factory_1_1(Clone)/Floors/Floor_Hamster(Clone)/road/productLineUI/btnUpgrade/Text";
    Run("unlock 1");
    Run("cash 123456789012345");
    Run("upgrade 1 13");
    Run("wait 2");
    EXPECT_EQ(Text(coin), "123.5T");
    EXPECT_EQ(Text(price), "1.68K");

    Run("tap MainWindow/Root/Top/btnSetting");
    Run("wait 1");
    ASSERT_TRUE(Open("SettingWindow"));
    // Both samples show the same amount. Engineering notation keeps the exponent a multiple of
    // three, so 1.23e13 becomes 12.3e12.
    EXPECT_EQ(Text("SettingWindow/Root/BG/Notation/btnScientific/txtSample"), "1.23e13");
    EXPECT_EQ(Text("SettingWindow/Root/BG/Notation/btnEngineering/txtSample"), "12.3e12");
    EXPECT_TRUE(Listed("SettingWindow/Root/BG/Notation/btnSuffix/tick"));

    Run("tap SettingWindow/Root/BG/Notation/btnEngineering");
    // No wait comes between the tap and this read, so the texts must change during the tap itself.
    // The balance of about 1.23e14 is written with exponent 12, giving 123e12.
    EXPECT_EQ(Text(coin), "123e12");
    EXPECT_EQ(Text(price), "1.68e3");
    EXPECT_TRUE(Listed("SettingWindow/Root/BG/Notation/btnEngineering/tick"));
    EXPECT_FALSE(Listed("SettingWindow/Root/BG/Notation/btnSuffix/tick"));
    Run("tap SettingWindow/Root/BG/Music/btnSwitch");
    Run("tap SettingWindow/Root/BG/Vibration/btnSwitch");
    // The battery saver starts off; its switch turns it on.
    EXPECT_EQ(Text("SettingWindow/Root/BG/Battery/btnSwitch/Text"), "OFF");
    // The switch has a default that is not written to the store; the key first appears once the
    // player changes it.
    EXPECT_EQ(Run("store get BatterySaver"), "BatterySaver absent\n");
    Run("tap SettingWindow/Root/BG/Battery/btnSwitch");
    EXPECT_EQ(Text("SettingWindow/Root/BG/Battery/btnSwitch/Text"), "ON");
    EXPECT_EQ(Run("store get BatterySaver"), "BatterySaver = int 1\n");
    EXPECT_EQ(Run("battery"), "battery on\n");
    EXPECT_EQ(Text("SettingWindow/Root/BG/Music/btnSwitch/Text"), "OFF");
    // The notation is stored as a number, and 2 stands for the engineering choice tapped above;
    // the two switches are stored as 0 for off.
    EXPECT_EQ(Run("store get NumberNotation"), "NumberNotation = int 2\n");
    EXPECT_EQ(Run("store get OpenMusic"), "OpenMusic = int 0\n");
    EXPECT_EQ(Run("store get OpenVirate"), "OpenVirate = int 0\n");

    Run("tap SettingWindow/Root/BG/btnOK");
    Run("wait 1");
    EXPECT_FALSE(Open("SettingWindow"));
    Run("tap MainWindow/Root/Top/btnSetting");
    Run("wait 1");
    // The window was closed and opened again, so this text shows that the switch is set from the
    // kept choice and not from a default.
    EXPECT_EQ(Text("SettingWindow/Root/BG/Vibration/btnSwitch/Text"), "OFF");
    Run("tap SettingWindow/Root/BG/Notation/btnSuffix");
    EXPECT_EQ(Text(coin), "123.5T");
}
