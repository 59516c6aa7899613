#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "HeadlessGame.h"
#include "app/ScreenPlayer.h"
#include "app/ScreenTap.h"
#include "app/StateDump.h"
#include "app/UiDump.h"
#include "config/RefWorld.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "view/FactoryUI.h"
#include "view/FactoryView.h"
#include "view/FactoryViewMgr.h"
#include "view/FloorView.h"
#include "view/FxEarnProxy.h"
#include "shell/ToolMgr.h"

namespace {

class ScreenPlayerTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_TRUE(host->RunUntilStarted());
        Run("wait 1");
    }
    std::string Run(const std::string& line) { return console.Execute(*ctx, line); }
    game::FactoryUI& Panel() {
        return *game::FactoryViewMgr::Instance().currentFactoryView->FactoryUI_;
    }
    game::FloorInfo& Floor(int id) {
        return *game::FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(id);
    }
    // Taps the drawn centre of the button with `tap X Y`, as a finger would, once the windows
    // the game put up (an interstitial) are closed.
    void TapDrawn(platform::Button* button, bool closeWindows = true) {
        ASSERT_NE(button, nullptr);
        if (closeWindows) {
            game::ScreenPlayer closer(*host);
            closer.CloseWindows();
            ASSERT_EQ(closer.fault(), "");
        }
        platform::UiLayout::Run();
        glm::vec2 at;
        ASSERT_EQ(game::FingerPoint(button->gameObject(), at), "");
        ASSERT_EQ(Run(fmt::format("tap {} {}", at.x, at.y)), "");
    }
    std::string SignText() { return Panel().txtCost ? Panel().txtCost->text() : "(none)"; }
};

// The sign over the next floor: "Free" at 0, else its price; a tap builds, or says "Not much
// cash"; a timed build shows its timer and the sign comes back to open the floor once it ran.
TEST_F(ScreenPlayerTest, TheBuildSignBuildsByTapShowsItsPriceAndOpensATimedFloor) {
    EXPECT_EQ(SignText(), "Free");
    TapDrawn(Panel().btnUnlock);
    EXPECT_EQ(Floor(1).State, game::FloorState::Unlock);

    Run("wait 1");
    EXPECT_EQ(SignText(), "8K");
    Run("cash 0");
    TapDrawn(Panel().btnUnlock);
    EXPECT_EQ(Floor(2).State, game::FloorState::Lock);
    EXPECT_TRUE(platform::Log::ContainsText("MsgTip: Not much cash"));

    Run("cash 8000");
    TapDrawn(Panel().btnUnlock);
    EXPECT_EQ(Floor(2).State, game::FloorState::Unlock);

    Run("cash 1e9");
    Run("wait 1");
    TapDrawn(Panel().btnUnlock);
    ASSERT_EQ(Floor(3).State, game::FloorState::WaitCutDown);
    Run("wait 1");
    EXPECT_FALSE(Panel().btnUnlock->gameObject()->activeInHierarchy());
    Run("wait 61");
    ASSERT_EQ(Floor(3).State, game::FloorState::CompleteCutDown);
    TapDrawn(Panel().btnUnlock);
    EXPECT_EQ(Floor(3).State, game::FloorState::Unlock);
}

// A press whose button is hidden, gone or dead is a fault naming the press and the button, and
// nothing more is pressed after it.
TEST_F(ScreenPlayerTest, ADeadHiddenOrMissingButtonIsAFaultNamingThePress) {
    struct Case {
        const char* name;
        void (*breakIt)(game::FactoryUI&);
        const char* fault;
    };
    const Case cases[] = {
        {"hidden", [](game::FactoryUI& p) { p.btnUnlock->gameObject()->SetActive(false); },
         "build floor 1: Factory_1_1(Clone)/FactoryUI/Lock/Sign/btnUpgrade is hidden"},
        {"dead", [](game::FactoryUI& p) { p.btnUnlock->onClick.Clear(); },
         "build floor 1: a tap on Factory_1_1(Clone)/FactoryUI/Lock/Sign/btnUpgrade had no effect"},
        {"missing", [](game::FactoryUI& p) { p.btnUnlock = nullptr; },
         "build floor 1: its button is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.breakIt(Panel());
        game::ScreenPlayer hands(*host);
        EXPECT_FALSE(hands.BuildFloor(Floor(1)));
        EXPECT_EQ(hands.fault(), c.fault);
        EXPECT_EQ(Floor(1).State, game::FloorState::Lock);
        Run("cash 1000");
        EXPECT_FALSE(hands.UpgradeFloor(Floor(1)));
        EXPECT_EQ(hands.fault(), c.fault);
    }
}

// The player finds the next factory's arrow and a floor's upgrade button on screen, and a
// floor out of view is dragged into view before its tap.
TEST_F(ScreenPlayerTest, BuildsLevelsAndCollectsThroughTheScreen) {
    game::ScreenPlayer hands(*host);
    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    Run("cash 1e12");
    for (int id = 2; id <= 6; ++id) {
        ASSERT_TRUE(hands.BuildFloor(Floor(id))) << hands.fault();
        if (Floor(id).State == game::FloorState::WaitCutDown) {
            Run("skip " + std::to_string(id) + " diamond");
            Run("diamonds 1000");
            Run("skip " + std::to_string(id) + " diamond");
            Run("wait 1");
        }
        if (Floor(id).State == game::FloorState::CompleteCutDown) {
            ASSERT_TRUE(hands.BuildFloor(Floor(id))) << hands.fault();
        }
    }
    EXPECT_TRUE(hands.UpgradeFloor(Floor(1))) << hands.fault();
    EXPECT_EQ(Floor(1).Level(), 2);
    Run("wait 5");
    hands.Collect();
    EXPECT_EQ(hands.fault(), "");
    EXPECT_EQ(game::FactoryMgr::Instance().GetCurrentFactory()->Coin(), 0.0);
    EXPECT_GT(hands.taps(), 7);
}

}  // namespace

namespace {

class MainScreenTapTest : public ScreenPlayerTest {
protected:
    platform::Button* Element(const std::string& path) {
        platform::SceneObject* o = game::FindElement(path);
        return o ? o->GetComponent<platform::Button>() : nullptr;
    }
    std::string Text(const std::string& path) {
        platform::SceneObject* o = game::FindElement(path);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text() : "(no text at " + path + ")";
    }
    bool Shown(const std::string& path) {
        platform::SceneObject* o = game::FindElement(path);
        return o && o->activeInHierarchy();
    }
    // [x, y, width, height] on the screen as the `ui` dump gives it, or null.
    nlohmann::json DrawnRect(const std::string& path) {
        for (const nlohmann::json& e : game::BuildUiDump())
            if (e.value("path", "") == path) return e["rect"];
        return nullptr;
    }
};

// With every factory of world 100 complete, the portal button waits at the last factory; its
// tap and the new world's enter button take the player to world 101.
TEST_F(MainScreenTapTest, ThePortalButtonShowsAtTheLastFactoryOfACompleteWorldAndEnters) {
    platform::Button* portal = Element("MainWindow/Root/Bottom/btnPortal");
    ASSERT_NE(portal, nullptr);
    Run("unlockall");
    Run("wait 1");
    EXPECT_FALSE(portal->gameObject()->activeInHierarchy());
    game::ScreenPlayer hands(*host);
    while (game::FactoryMgr::Instance().CurFactoryID() < 3)
        ASSERT_TRUE(hands.MoveFactory(true)) << hands.fault();
    Run("wait 1");
    ASSERT_TRUE(portal->gameObject()->activeInHierarchy());
    TapDrawn(portal);
    Run("wait 1");
    EXPECT_EQ(Text("NewWorldWindow/Root/TopBG/title"), "NEW WORLD");
    EXPECT_EQ(Text("NewWorldWindow/Root/TopBG/Text"),
              "COMPLETE 3 FACTORIES\nTO ENTER\nDAIRY FARM!");
    TapDrawn(Element("NewWorldWindow/Root/TopBG/btnEnter"), false);
    Run("wait 1");
    EXPECT_EQ(game::FactoryMgr::Instance().CurWorldID(), 101);
    // The next world's portal names that world; no world shows a round.
    Run("unlockall");
    while (game::FactoryMgr::Instance().CurFactoryID() < 6)
        ASSERT_TRUE(hands.MoveFactory(true)) << hands.fault();
    Run("wait 1");
    TapDrawn(portal);
    Run("wait 1");
    EXPECT_EQ(Text("NewWorldWindow/Root/TopBG/Text"),
              "COMPLETE 3 FACTORIES\nTO ENTER\nWOOL HILLS!");
    EXPECT_FALSE(Shown("MainWindow/Root/Top/Round"));
}

// At the last factory of the last world, complete, the portal button stays for the end game: its
// tap and the enter button start the world's next round at its first factory, floors unbuilt.
TEST_F(MainScreenTapTest, ThePortalButtonAtTheLastWorldStartsItsNextRound) {
    auto& mgr = game::FactoryMgr::Instance();
    platform::Button* portal = Element("MainWindow/Root/Bottom/btnPortal");
    ASSERT_NE(portal, nullptr);
    game::ScreenPlayer hands(*host);
    while (mgr.CurWorldID() < mgr.maxWorldID) {
        Run("unlockall");
        while (mgr.CurFactoryID() < mgr.refWorld()->EndFactory)
            ASSERT_TRUE(hands.MoveFactory(true)) << hands.fault();
        ASSERT_EQ(Run("portal"), "") << mgr.CurWorldID();
        Run("wait 2");  // the way into the next world plays out
    }
    Run("unlockall");
    while (mgr.CurFactoryID() < mgr.refWorld()->EndFactory)
        ASSERT_TRUE(hands.MoveFactory(true)) << hands.fault();
    Run("wait 1");
    const double firstGain =
        mgr.GetFactoryInfoFromID(mgr.refWorld()->StartFactory)->GetFloorInfoFromID(61)->GetGain();
    ASSERT_TRUE(portal->gameObject()->activeInHierarchy());
    TapDrawn(portal);
    Run("wait 1");
    EXPECT_EQ(Text("NewWorldWindow/Root/TopBG/title"), "NEXT ROUND");
    EXPECT_EQ(Text("NewWorldWindow/Root/TopBG/Text"), "COMPLETE 3 FACTORIES\nTO START\nROUND 2!");
    EXPECT_FALSE(Shown("MainWindow/Root/Top/Round"));  // the first time through is no round
    TapDrawn(Element("NewWorldWindow/Root/TopBG/btnEnter"), false);
    Run("wait 1");
    EXPECT_EQ(mgr.CurWorldID(), mgr.maxWorldID);
    EXPECT_EQ(mgr.Round(), 1);
    // The main screen says which round this is, under the currency bar.
    ASSERT_TRUE(Shown("MainWindow/Root/Top/Round"));
    EXPECT_EQ(Text("MainWindow/Root/Top/Round/txtRound"), "Round 2");
    EXPECT_EQ(mgr.CurFactoryID(), mgr.refWorld()->StartFactory);
    EXPECT_FALSE(portal->gameObject()->activeInHierarchy());
    // The round's first floor is built by hand like any first floor, at its new figures.
    game::FloorInfo& first = Floor(61);
    EXPECT_EQ(first.Level(), 0);
    ASSERT_TRUE(hands.BuildFloor(first)) << hands.fault();
    EXPECT_EQ(first.Level(), 1);
    EXPECT_NEAR(first.GetGain() / firstGain, 1e30, 1e16);
    // The build-floor button, offered once the camera leaves the floor to build, sits under the
    // round and takes its taps.
    Run("cash 1e150");
    Run("diamonds 100000");
    for (int id = 62; id <= 65; ++id) {
        ASSERT_TRUE(hands.BuildFloor(Floor(id))) << hands.fault();
        if (Floor(id).State == game::FloorState::WaitCutDown)
            Run(fmt::format("skip {} diamond", id));
        Run("wait 1");
        if (Floor(id).State == game::FloorState::CompleteCutDown) {
            ASSERT_TRUE(hands.BuildFloor(Floor(id))) << hands.fault();
        }
    }
    for (int i = 0; i < 3; ++i) {
        Run("drag 540 1500 540 300 1");
        Run("wait 1");
    }
    ASSERT_TRUE(Shown("MainWindow/Root/Top/btnNewFloor"));
    platform::UiLayout::Run();
    const nlohmann::json tag = DrawnRect("MainWindow/Root/Top/Round");
    const nlohmann::json build = DrawnRect("MainWindow/Root/Top/btnNewFloor");
    ASSERT_TRUE(tag.is_array() && build.is_array());
    EXPECT_GE(build[1].get<double>(), tag[1].get<double>() + tag[3].get<double>())
        << "the build-floor button under the round";
    TapDrawn(Element("MainWindow/Root/Top/btnNewFloor"));
    Run("wait 2");
    EXPECT_FALSE(Shown("MainWindow/Root/Top/btnNewFloor"))
        << "the camera went to the floor to build";
}

// The factory's income panel shows the model's own figure, with the speed boost counted once.
TEST_F(MainScreenTapTest, TheIncomePanelCountsTheSpeedBoostOnce) {
    Run("unlock 1");
    Run("wait 1");
    Run("speedboost");
    Run("wait 1");
    Run("ad finish");
    Run("wait 2");
    ASSERT_TRUE(game::FactoryMgr::Instance().BoostOpen);
    auto* view = game::FactoryViewMgr::Instance().currentFactoryView;
    const double model = view->factoryInfo->FloorsPerSecondIncome;
    ASSERT_GT(model, 0.0);
    EXPECT_EQ(view->FactoryCollectUI_->txtEarn->text(),
              game::ToolMgr::Instance().ACNum(model, false, 3) + "/s");
}

}  // namespace

namespace {

// The new-floor button is offered while the camera is away from the floor to build; its tap
// takes the camera there (and the button goes), and it goes at once when that build is paid.
TEST_F(MainScreenTapTest, TheNewFloorButtonFollowsTheCameraAndGoesOnceTheBuildIsPaid) {
    game::ScreenPlayer hands(*host);
    Run("cash 1e9");
    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    ASSERT_TRUE(hands.BuildFloor(Floor(2))) << hands.fault();
    Run("wait 2");
    platform::Button* newFloor = Element("MainWindow/Root/Top/btnNewFloor");
    ASSERT_NE(newFloor, nullptr);
    // The camera stays at the ground floor: the floor to build is out of view above.
    ASSERT_TRUE(newFloor->gameObject()->activeInHierarchy());
    TapDrawn(newFloor);
    Run("wait 2");
    EXPECT_FALSE(newFloor->gameObject()->activeInHierarchy());

    // Dragged back down to the ground floor the offer comes back; paying the timed build ends it.
    for (int i = 0; i < 2; ++i) {
        Run("drag 60 1500 60 500 0.5");
        Run("wait 2");
    }
    ASSERT_TRUE(newFloor->gameObject()->activeInHierarchy());
    Run("unlock 3");
    Run("frames 2");
    ASSERT_EQ(Floor(3).State, game::FloorState::WaitCutDown);
    EXPECT_FALSE(newFloor->gameObject()->activeInHierarchy());
}

}  // namespace

namespace {

// Seven CEOs hired and four tips out: every button of the left column is on screen, above the
// bottom bar and takes a finger's tap.
TEST_F(MainScreenTapTest, EveryCeoAndTipButtonStaysReachable) {
    Run("diamonds 100000");
    for (int i = 0; i < 7; ++i) Run("hire");
    Run("unlock 1");
    Run("wait 600");
    game::ScreenPlayer closer(*host);
    closer.CloseWindows();
    ASSERT_EQ(closer.fault(), "");
    platform::UiLayout::Run();
    platform::SceneObject* column = game::FindElement("MainWindow/Root/Top/LeftPanel");
    ASSERT_NE(column, nullptr);
    platform::SceneObject* shop = game::FindElement("MainWindow/Root/Bottom/btnShop");
    const float barTop = platform::RectTransform::Of(shop)->screenRect().y;
    int ceos = 0, tips = 0;
    std::function<void(platform::Transform*)> walk = [&](platform::Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return;
        if (t->gameObject()->GetComponent<platform::Button>()) {
            const std::string path = game::ElementPath(t->gameObject());
            glm::vec2 at;
            EXPECT_EQ(game::FingerPoint(t->gameObject(), at), "") << path;
            EXPECT_LT(at.y, barTop) << path;
            (path.find("/Tip/") != std::string::npos ? tips : ceos)++;
        }
        for (platform::Transform* c : t->children()) walk(c);
    };
    walk(column->transform());
    EXPECT_EQ(ceos, 8);  // the hire button and seven CEOs
    EXPECT_GE(tips, 4);
}

}  // namespace

namespace {

// The build sign stands on the highest built floor the same way for the second floor as for
// the eighth (above the gap the floors of the sixth on leave).
TEST_F(MainScreenTapTest, TheBuildSignSitsOnTheHighestBuiltFloorAboveTheGapToo) {
    Run("cash 1e15");
    Run("diamonds 100000");
    auto* view = game::FactoryViewMgr::Instance().currentFactoryView;
    auto signOverFloorBelow = [&](int next) {
        Run("wait 1");
        const float sign = view->FactoryUI_->Lock->position().z;
        const float below = view->GetFloorViewWithID(next - 1)->Trans->position().z;
        return sign - below;
    };
    Run("unlock 1");
    const float second = signOverFloorBelow(2);
    Run("unlock 2");
    for (int n = 3; n <= 7; ++n) {
        Run("unlock " + std::to_string(n));
        Run("wait 1");
        Run("skip " + std::to_string(n) + " diamond");
        Run("wait 1");
        Run("unlock " + std::to_string(n));
        ASSERT_EQ(Floor(n).State, game::FloorState::Unlock) << n;
    }
    EXPECT_NEAR(signOverFloorBelow(8), second, 0.01f);
}

}  // namespace

namespace {

// A new game's first screen frames the factory: the build sign, the first floor's panel and the
// collect panel lie between the currency bar and the bottom bar, at both picture sizes.
TEST_F(MainScreenTapTest, TheFirstScreenFramesTheFactoryBetweenTheBars) {
    game::ScreenPlayer hands(*host);
    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    Run("wait 3");
    for (const char* size : {"1080 1920", "540 960"}) {
        SCOPED_TRACE(size);
        Run(std::string("screen ") + size);
        Run("wait 1");
        platform::UiLayout::Run();
        auto rect = [](const std::string& path) {
            platform::SceneObject* o = game::FindElement(path);
            EXPECT_NE(o, nullptr) << path;
            return o ? platform::RectTransform::Of(o)->screenRect() : platform::UiRect{};
        };
        const platform::UiRect bar = rect("TopDataWindow/Root/up/BG/Coin");
        const platform::UiRect bottom = rect("MainWindow/Root/Bottom/btnCollect");
        const float top = bar.y + bar.height, floorOfBand = bottom.y;
        for (const std::string path :
             {"Factory_1_1(Clone)/FactoryUI/Lock/Sign",
              "Factory_1_1(Clone)/collectUI/Canvas/Bg"}) {
            const platform::UiRect r = rect(path);
            EXPECT_GT(r.y, top) << path;
            EXPECT_LT(r.y + r.height, floorOfBand) << path;
        }
        // Framed, not pushed down under empty grass: the factory's middle is near the band's.
        const platform::UiRect sign = rect("Factory_1_1(Clone)/FactoryUI/Lock/Sign");
        const platform::UiRect pool = rect("Factory_1_1(Clone)/collectUI/Canvas/Bg");
        const float middle = (sign.y + pool.y + pool.height) * 0.5f;
        EXPECT_NEAR(middle, (top + floorOfBand) * 0.5f, 0.15f * (floorOfBand - top));
        auto* floorPanel = game::FactoryViewMgr::Instance().currentFactoryView->GetFloorViewWithID(1);
        ASSERT_NE(floorPanel, nullptr);
        const platform::UiRect f =
            platform::RectTransform::Of(floorPanel->floorUI->btnUpgrade->gameObject())->screenRect();
        EXPECT_GT(f.y, top);
        EXPECT_LT(f.y + f.height, floorOfBand);
    }
}

}  // namespace

namespace {

// After a spin the main screen's wheel button counts the wheel's rest down, then hides it.
TEST_F(MainScreenTapTest, TheSpinButtonCountsTheRestDown) {
    Run("unlock 1");
    Run("wait 3");
    platform::SceneObject* wait = game::FindElement("MainWindow/Root/Top/btnSpin/wait");
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->activeInHierarchy());
    Run("spin");
    Run("wait 1");
    Run("ad finish");
    Run("wait 2");
    ASSERT_TRUE(wait->activeInHierarchy());
    const std::string left = Run("text MainWindow/Root/Top/btnSpin/wait/txtWait") == ""
                                 ? out.str()
                                 : std::string();
    EXPECT_NE(left.find("3:5"), std::string::npos) << left;
    Run("wait 240");
    EXPECT_FALSE(wait->activeInHierarchy());
}

}  // namespace

namespace {

// A tap on collect flies coins from the factory's pool to the cash counter: during the flight
// coin icons are drawn between the two; after it they are gone.
TEST_F(MainScreenTapTest, CollectFliesCoinsFromThePoolToTheCounter) {
    game::ScreenPlayer hands(*host);
    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    Run("wait 5");
    auto coinsInFlight = [] {
        platform::UiLayout::Run();
        std::vector<platform::UiRect> coins;
        for (const auto& e : game::BuildUiDump())
            if (e["path"].get<std::string>().find("FxFly") != std::string::npos) {
                const auto& r = e["rect"];
                coins.push_back({r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                                 r[3].get<float>()});
            }
        return coins;
    };
    EXPECT_TRUE(coinsInFlight().empty());
    auto centreY = [](const std::string& path) {
        const platform::UiRect r =
            platform::RectTransform::Of(game::FindElement(path))->screenRect();
        return r.y + r.height * 0.5f;
    };
    platform::UiLayout::Run();
    const float pool = centreY("Factory_1_1(Clone)/collectUI/Canvas/Bg");
    const float counter = centreY("TopDataWindow/Root/up/BG/Coin/imgIcon");
    hands.Collect();
    ASSERT_EQ(hands.fault(), "");
    Run("frames 12");
    const auto flying = coinsInFlight();
    ASSERT_FALSE(flying.empty());
    for (const platform::UiRect& c : flying) {
        const float y = c.y + c.height * 0.5f;
        EXPECT_GT(y, counter - 80.f);
        EXPECT_LT(y, pool + 80.f);
    }
    Run("wait 4");
    EXPECT_TRUE(coinsInFlight().empty());
}

}  // namespace

namespace {

// A fast floor's earn labels join while young: never more than two rise over a floor at once.
TEST_F(MainScreenTapTest, EarnLabelsOfAFastFloorNeverStackMoreThanTwoDeep) {
    Run("unlock 1");
    Run("cash 1e12");
    Run("upgrade 1 60");
    Run("wait 5");
    game::FloorView* floor =
        game::FactoryViewMgr::Instance().currentFactoryView->GetFloorViewWithID(1);
    ASSERT_NE(floor, nullptr);
    ASSERT_LT(Floor(1).GetProductTimeAtLevel(Floor(1).Level()), game::FxEarnProxy::LIFE_TIME / 3);
    size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        Run("frames 6");
        most = std::max(most, floor->earnProxyList.size());
    }
    EXPECT_GE(most, 1u);
    EXPECT_LE(most, 2u);
}

}  // namespace

namespace {

// A refused tap ("Not much cash") wobbles the tapped button and flashes its price, then both
// come back to rest; two refusals in a row leave the price its own colour.
TEST_F(MainScreenTapTest, ARefusedTapShakesTheButtonAndTintsItsPrice) {
    Run("unlock 1");
    Run("wait 1");
    Run("cash 0");
    platform::Button* sign = Panel().btnUnlock;
    platform::Text* price = Panel().txtCost;
    ASSERT_NE(price, nullptr);
    const platform::Color rest = price->color;
    TapDrawn(sign);
    ASSERT_TRUE(platform::Log::ContainsText("MsgTip: Not much cash"));
    Run("frames 3");
    EXPECT_NE(sign->transform()->localEulerAngles().z, 0.f);
    EXPECT_NE(price->color.r, rest.r);
    TapDrawn(sign, false);  // again, while the first answer runs
    Run("wait 1");
    EXPECT_NEAR(sign->transform()->localEulerAngles().z, 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(price->color.r, rest.r);
    EXPECT_FLOAT_EQ(price->color.g, rest.g);
    EXPECT_FLOAT_EQ(price->color.b, rest.b);
}

}  // namespace

namespace {

// The drawn element at a path in the `ui` dump, or null when it is not drawn.
nlohmann::json Drawn(const std::string& path) {
    platform::UiLayout::Run();
    for (const auto& e : game::BuildUiDump())
        if (e["path"].get<std::string>() == path) return e;
    return nullptr;
}

const std::string kFloor1Panel =
    "Factory_1_1(Clone)/Floors/Floor_Hamster(Clone)/road/productLineUI";
const std::string kCashText = "TopDataWindow/Root/up/BG/Coin/Text";

// A collect pops the cash counter and counts it up to the new balance: part way a figure between
// the old balance and the new one, then the new balance, at its own size again.
TEST_F(MainScreenTapTest, CollectCountsTheCashCounterUpToTheNewBalance) {
    Run("unlock 1");
    Run("cash 1e9");
    Run("upgrade 1 20");
    Run("cash 0");
    Run("wait 10");
    game::ScreenPlayer hands(*host);
    const nlohmann::json rest = Drawn(kCashText);
    ASSERT_EQ(rest["text"], "0");
    hands.Collect();
    ASSERT_EQ(hands.fault(), "");
    const double gold = game::CurrencyMgr::Instance().Gold();
    const std::string full = game::ToolMgr::Instance().ACNum(gold, false, 3);
    ASSERT_GT(gold, 1000.0);
    // The figure pops as it starts counting.
    Run("frames 1");
    EXPECT_GT(Drawn(kCashText)["rect"][3].get<float>(), rest["rect"][3].get<float>() * 1.04f);
    Run("frames 5");
    const std::string part = Drawn(kCashText)["text"];
    EXPECT_NE(part, "0");
    EXPECT_NE(part, full);
    Run("wait 1");
    EXPECT_EQ(Drawn(kCashText)["text"], full);
    EXPECT_NEAR(Drawn(kCashText)["rect"][3].get<float>(), rest["rect"][3].get<float>(), 0.5f);
    // A spend shows at once.
    Run("cash 5");
    EXPECT_EQ(Drawn(kCashText)["text"], "5");
}

// A tapped upgrade pops the floor's panel: its level text swells with the new level in it, then
// settles back to its size.
TEST_F(MainScreenTapTest, ALevelUpPopsTheFloorsNewFigures) {
    game::ScreenPlayer hands(*host);
    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    Run("wait 1");
    const nlohmann::json rest = Drawn(kFloor1Panel + "/level");
    ASSERT_FALSE(rest.is_null());
    Run("cash 1000");
    ASSERT_TRUE(hands.UpgradeFloor(Floor(1))) << hands.fault();
    Run("frames 4");
    const nlohmann::json popped = Drawn(kFloor1Panel + "/level");
    EXPECT_EQ(popped["text"], "Lv2");
    EXPECT_GT(popped["rect"][3].get<float>(), rest["rect"][3].get<float>() * 1.06f);
    Run("wait 1");
    EXPECT_NEAR(Drawn(kFloor1Panel + "/level")["rect"][3].get<float>(),
                rest["rect"][3].get<float>(), 0.5f);
}

// A floor's bar shows how far its level has come from the last star to the next one.
TEST_F(MainScreenTapTest, AFloorsBarShowsProgressToItsNextStar) {
    Run("unlock 1");
    Run("cash 1e15");
    const struct {
        int level;
        float fill;
    } cases[] = {{1, 0.f},   {3, 0.5f}, {5, 0.f},   {7, 0.4f},
                 {14, 0.8f}, {15, 0.f}, {20, 0.5f}, {24, 0.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Run(fmt::format("upgrade 1 {}", c.level - Floor(1).Level()));
        Run("wait 1");
        ASSERT_EQ(Floor(1).Level(), c.level);
        const nlohmann::json bar = Drawn(kFloor1Panel + "/fillBg/fill");
        ASSERT_FALSE(bar.is_null());
        EXPECT_NEAR(bar["fill"].get<float>(), c.fill, 0.01f);
    }
    Run("upgrade 1 1");
    ASSERT_TRUE(Floor(1).IsMax());
    EXPECT_FLOAT_EQ(Floor(1).StarProgress(), 1.f);
}

// A floor just built glides down into its place in the stack, once the screen is free to see
// it; one shown again does not.
TEST_F(MainScreenTapTest, ANewFloorGlidesIntoPlace) {
    Run("unlock 1");
    Run("cash 8000");
    Run("wait 1");
    auto floorZ = [this](int id) {
        const nlohmann::json scene = game::BuildSceneDump();
        for (const auto& f : scene["current"]["floors"])
            if (f["floor"] == id) return f["z"].get<float>();
        ADD_FAILURE() << "no floor " << id;
        return 0.f;
    };
    TapDrawn(Panel().btnUnlock);
    ASSERT_EQ(Floor(2).State, game::FloorState::Unlock);
    Run("frames 6");
    const float gliding = floorZ(2);
    Run("wait 1");
    const float place = floorZ(2);
    EXPECT_NEAR(place, game::FactoryViewMgr::FLOOR_HEIGHT, 0.01f);
    EXPECT_GT(gliding, place + 0.5f);
    // Built while a window covers the screen, the floor waits above its place until it closes.
    Run("cash 1e9");
    Run("diamonds 1000");
    Run("unlock 3");
    Run("wait 1");
    Run("skip 3 diamond");
    Run("wait 1");
    Run("open SettingWindow");
    Run("wait 1");
    Run("unlock 3");
    ASSERT_EQ(Floor(3).State, game::FloorState::Unlock);
    Run("wait 1");
    const float third = 2.f * game::FactoryViewMgr::FLOOR_HEIGHT;
    EXPECT_NEAR(floorZ(3), third + game::FloorView::GLIDE_DROP, 0.01f);
    TapDrawn(game::FindElement("SettingWindow/Root/BG/btnOK")->GetComponent<platform::Button>(),
             false);
    Run("frames 6");
    EXPECT_GT(floorZ(3), third + 0.5f);
    EXPECT_LT(floorZ(3), third + game::FloorView::GLIDE_DROP - 0.1f);
    Run("wait 1");
    EXPECT_NEAR(floorZ(3), third, 0.01f);
    // Off to the next factory and back: the floors stand in place at once.
    Run("unlockall");
    Run("wait 1");
    game::ScreenPlayer hands(*host);
    ASSERT_TRUE(hands.MoveFactory(true)) << hands.fault();
    ASSERT_TRUE(hands.MoveFactory(false)) << hands.fault();
    Run("frames 2");
    EXPECT_NEAR(floorZ(2), place, 0.01f);
}

}  // namespace
