#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "config/RefMission.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Screen.h"
#include "platform/sdk/AdNetwork.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "services/AdManager.h"
#include "shell/Send.h"
#include "ui/MissionWindow.h"

// Faults a player meets by touch: each test taps or drags drawn points with the console's
// `tap X Y` / `drag`, as a finger does, and checks the model.
namespace {

using platform::RectTransform;
using platform::ScrollRect;

class TapsWhereDrawnTest : public WindowFixture {
protected:
    glm::vec2 Centre(std::string_view path) {
        platform::UiLayout::Run();
        platform::SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? RectTransform::Of(o)->screenRect().center() : glm::vec2(0.f);
    }
    std::string TapAt(glm::vec2 p) { return Run(fmt::format("tap {:.0f} {:.0f}", p.x, p.y)); }

    // Scrolls the list so that the middle of `part` (inside one of its rows) comes to the
    // height of the screen point `at`.
    void ScrollUnder(ScrollRect* list, platform::SceneObject* part, glm::vec2 at) {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(part, nullptr);
        platform::UiLayout::Run();
        RectTransform* content = list->content();
        const float dy = RectTransform::Of(part)->screenRect().center().y - at.y;
        content->SetAnchoredPosition(content->anchoredPosition() +
                                     glm::vec2(0.f, dy / content->canvas()->scaleFactor()));
        Frames(2);
        platform::UiLayout::Run();
    }

    // The first point (on a 10 px grid) of the list's view that nothing drawn in its content
    // covers: a press there is on the list's own background.
    static std::optional<glm::vec2> BarePoint(ScrollRect* list) {
        platform::UiLayout::Run();
        const platform::UiRect view = list->viewport()->screenRect();
        std::vector<platform::UiRect> drawn;
        Walk(list->content()->transform(), [&](platform::Transform* t) {
            auto* g = t->gameObject()->GetComponent<platform::Graphic>();
            if (g && t->gameObject()->activeInHierarchy())
                drawn.push_back(RectTransform::Of(t->gameObject())->screenRect());
        });
        for (float y = view.y + 20.f; y < view.y + view.height * 0.5f; y += 10.f)
            for (float x = view.x + 5.f; x < view.x + view.width - 5.f; x += 10.f) {
                bool covered = false;
                for (const auto& r : drawn) covered = covered || r.Contains({x, y});
                if (!covered) return glm::vec2(x, y);
            }
        return std::nullopt;
    }

    static int ResearchLevels() {
        int sum = 0;
        for (auto type : {game::UpgradeType::Common, game::UpgradeType::Epic})
            for (const game::UpgradeInfo* u : game::UpgradeMgr::Instance().GetTypeList(type))
                sum += u->Lv();
        return sum;
    }
};

// A row scrolled out of its list's view is not drawn there: a tap there reaches what is drawn.
TEST_F(TapsWhereDrawnTest, RowsScrolledOutOfViewTakeNoTaps) {
    ASSERT_EQ(Run("cash 1e12"), "");
    ASSERT_EQ(Run("diamonds 100000"), "");

    // Research: the first row's buy button scrolled up under the EPIC tab.
    ASSERT_NE(Open("UpgradeWindow"), nullptr);
    ASSERT_TRUE(Shown("UpgradeWindow/Root/BG/Common"));
    auto* list = Get<ScrollRect>("UpgradeWindow/Root/BG/Common/panel");
    auto* rows = Get<platform::RecyclingList>("UpgradeWindow/Root/BG/Common/panel");
    ASSERT_NE(rows, nullptr);
    platform::SceneObject* row = rows->RowFor(1);
    ASSERT_NE(row, nullptr);
    platform::SceneObject* buy = row->transform()->Find("BG/Btns/btnUpgrade")->gameObject();
    const glm::vec2 epic = Centre("UpgradeWindow/Root/BG/btnEpic");
    ScrollUnder(list, buy, epic);
    ASSERT_TRUE(RectTransform::Of(buy)->screenRect().Contains(epic));
    ASSERT_FALSE(list->viewport()->screenRect().Contains(epic));
    const double cash = game::CurrencyMgr::Instance().Gold();
    const int levels = ResearchLevels();
    EXPECT_EQ(TapAt(epic), "");
    Frames(2);
    EXPECT_TRUE(Shown("UpgradeWindow/Root/BG/Epic")) << "the EPIC tab did not take the tap";
    EXPECT_FALSE(Shown("UpgradeWindow/Root/BG/Common"));
    EXPECT_EQ(ResearchLevels(), levels) << "a hidden row was bought";
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), cash);
    Close("UpgradeWindow");

    // Achievements: a row scrolled up under the close button.
    ASSERT_NE(Open("AchievementWindow"), nullptr);
    auto* alist = Get<ScrollRect>("AchievementWindow/Root/BG/achievementBg/Scroll");
    auto* arows = Get<platform::RecyclingList>("AchievementWindow/Root/BG/achievementBg/Scroll");
    ASSERT_NE(arows, nullptr);
    platform::SceneObject* arow = arows->RowFor(1);
    const glm::vec2 close = Centre("AchievementWindow/Root/BG/btnClose");
    ScrollUnder(alist, arow, close);
    ASSERT_TRUE(RectTransform::Of(arow)->screenRect().Contains(close));
    EXPECT_EQ(TapAt(close), "");
    Frames(30);
    EXPECT_FALSE(IsOpen("AchievementWindow")) << "the close button was blocked by a hidden row";
}

// A drag that starts on a list's background, between its cards, scrolls it.
TEST_F(TapsWhereDrawnTest, ADragBetweenCardsScrollsTheList) {
    struct Case {
        const char* window;
        const char* scroll;
    };
    for (const Case& c : {Case{"ShopWindow", "ShopWindow/Root/Scroll"},
                          Case{"AchievementWindow",
                               "AchievementWindow/Root/BG/achievementBg/Scroll"}}) {
        SCOPED_TRACE(c.window);
        ASSERT_NE(Open(c.window), nullptr);
        auto* list = Get<ScrollRect>(c.scroll);
        ASSERT_NE(list, nullptr);
        const std::optional<glm::vec2> at = BarePoint(list);
        ASSERT_TRUE(at.has_value()) << "no background between the cards";
        const float before = list->content()->anchoredPosition().y;
        EXPECT_EQ(Run(fmt::format("drag {:.0f} {:.0f} {:.0f} {:.0f} 0.3", at->x, at->y, at->x,
                                  at->y - 300.f)),
                  "");
        Frames(2);
        EXPECT_GT(list->content()->anchoredPosition().y, before + 50.f)
            << "a drag from " << at->x << "," << at->y << " did not scroll";
        Close(c.window);
    }
}

// The floor panel's Prestige button opens the prestige window; only its button asks for the ad.
TEST_F(TapsWhereDrawnTest, ThePrestigeButtonOpensThePrestigeWindowFirst) {
    game::FloorInfo* floor =
        game::FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(1);
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(Run("cash 1e15"), "");
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("upgrade 1 1000"), "");
    ASSERT_TRUE(floor->IsMax());
    if (IsOpen("RateWindow")) Close("RateWindow");
    ASSERT_EQ(Run("wait 3"), "");
    ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());

    // The drawn prestige button of the floor's panel in the scene.
    platform::UiLayout::Run();
    std::optional<glm::vec2> button;
    for (platform::Canvas* c : platform::Canvas::All())
        for (RectTransform* rt : c->drawList())
            if (rt->gameObject()->name() == "btnReset" && rt->visible())
                button = rt->screenRect().center();
    ASSERT_TRUE(button.has_value()) << "no prestige button on screen";
    EXPECT_EQ(TapAt(*button), "");
    Frames(30);
    EXPECT_EQ(platform::AdNetwork::Get().showing(), nullptr) << "the ad started at once";
    ASSERT_TRUE(IsOpen("ResetFloorWindow"));
    EXPECT_EQ(TextOf("ResetFloorWindow/Root/BG/txtCurStage"), "Stage 0 - MAX");
    EXPECT_EQ(TextOf("ResetFloorWindow/Root/BG/BG/txtProfit"), "Profit + 100%");
    EXPECT_EQ(floor->PrestigeLv(), 0);

    EXPECT_EQ(TapAt(Centre("ResetFloorWindow/Root/BG/Buttons/btnAD")), "");
    Frames(2);
    ASSERT_NE(platform::AdNetwork::Get().showing(), nullptr);
    EXPECT_EQ(game::AdManager::Instance().AdName, "Prestige");
    Frames(2);
    EXPECT_EQ(TextOf("AdWindow/Root/txtPlacement"), "Floor prestige");
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_EQ(floor->PrestigeLv(), 1);
    EXPECT_FALSE(IsOpen("ResetFloorWindow"));
}

// The shop closed another way than by the currency bar's close button (the back key, a guide)
// takes that button with it: it no longer floats over the main screen's buttons.
TEST_F(TapsWhereDrawnTest, TheShopsCloseButtonGoesWithTheShop) {
    const std::string close = "TopDataWindow/Root/up/btnClose";
    // The main screen's buttons show once the first floor is built.
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 2"), "");
    ASSERT_TRUE(Shown("MainWindow/Root/Bottom/btnShop"));
    EXPECT_EQ(TapAt(Centre("MainWindow/Root/Bottom/btnShop")), "");
    Frames(30);
    ASSERT_TRUE(IsOpen("ShopWindow"));
    ASSERT_TRUE(Shown(close));
    const glm::vec2 at = Centre(close);
    Close("ShopWindow");  // what the back key does
    EXPECT_FALSE(Shown(close));
    EXPECT_NE(game::WindowMgr::Instance().GetWindow("TopDataWindow"), nullptr);
    // A tap where it was reaches the main screen again.
    platform::RectTransform* hit = platform::EventSystem::Raycast(at);
    for (platform::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        EXPECT_NE(t->gameObject()->name(), "btnClose");
    // Opened again, the shop shows the button again, and the button closes it.
    EXPECT_EQ(TapAt(Centre("MainWindow/Root/Bottom/btnShop")), "");
    Frames(30);
    ASSERT_TRUE(Shown(close));
    EXPECT_EQ(TapAt(Centre(close)), "");
    Frames(30);
    EXPECT_FALSE(IsOpen("ShopWindow"));
    EXPECT_FALSE(Shown(close));
}

// The full-screen ad says what it is for, in words, not the placement's id.
TEST_F(TapsWhereDrawnTest, TheAdScreenSaysWhatTheAdIsFor) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());
    // The free research level of the first row.
    ASSERT_NE(Open("UpgradeWindow"), nullptr);
    const std::string free = "UpgradeWindow/Root/BG/Common/panel/upgrades/upgrade1/BG/Btns/btnAds";
    ASSERT_TRUE(Shown(free));
    EXPECT_EQ(TapAt(Centre(free)), "");
    Frames(3);
    ASSERT_TRUE(IsOpen("AdWindow"));
    EXPECT_EQ(game::AdManager::Instance().AdName, "FreeUpgrade");
    EXPECT_EQ(TextOf("AdWindow/Root/txtPlacement"), "Free research level");
    EXPECT_TRUE(TextsFit("AdWindow"));
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 3"), "");
    Close("UpgradeWindow");
    // The lucky spin.
    ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());
    EXPECT_EQ(TapAt(Centre("MainWindow/Root/Top/btnSpin")), "");
    Frames(30);
    ASSERT_TRUE(IsOpen("SpinWindow"));
    EXPECT_EQ(TapAt(Centre("SpinWindow/Root/BG/btnHire")), "");
    Frames(3);
    ASSERT_TRUE(IsOpen("AdWindow"));
    EXPECT_EQ(TextOf("AdWindow/Root/txtPlacement"), "Lucky spin");
}

// The research tab shown is marked by a shape (an underline) and the other faded, whichever
// tab was tapped last.
TEST_F(TapsWhereDrawnTest, TheShownResearchTabIsMarked) {
    ASSERT_NE(Open("UpgradeWindow"), nullptr);
    const std::string tabs = "UpgradeWindow/Root/BG/";
    for (const char* tab : {"btnEpic", "btnCommon", "btnEpic"}) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(TapAt(Centre(tabs + tab)), "");
        Frames(2);
        const bool epic = std::string(tab) == "btnEpic";
        EXPECT_EQ(Shown(tabs + "Epic"), epic);
        EXPECT_EQ(Shown(tabs + "btnEpic/selected"), epic);
        EXPECT_EQ(Shown(tabs + "btnEpic/faded"), !epic);
        EXPECT_EQ(Shown(tabs + "btnCommon/selected"), !epic);
        EXPECT_EQ(Shown(tabs + "btnCommon/faded"), epic);
    }
    EXPECT_TRUE(TextsFit("UpgradeWindow"));
}

// A collected mission row slides out to the right inside the list's area: past the panel's edge
// it is neither drawn nor hit.
TEST_F(TapsWhereDrawnTest, ACollectedMissionSlidesOutInsideThePanel) {
    ASSERT_NE(Open("MissionWindow"), nullptr);
    game::MissionInfo* slot = game::MissionMgr::Instance().GetMissionInfo(0);
    ASSERT_NE(slot, nullptr);
    CompleteMission(*slot);
    ASSERT_TRUE(slot->CanComplete());
    const std::string row = "MissionWindow/Root/BG/missions/mission1";
    EXPECT_EQ(TapAt(Centre(row + "/BG/btnCollect")), "");
    ASSERT_TRUE(game::MissionWindow::Instance()->inAnim);
    Frames(15);
    platform::UiLayout::Run();
    const platform::UiRect panel = RectTransform::Of(Find("MissionWindow/Root/BG"))->screenRect();
    const platform::UiRect card = RectTransform::Of(Find(row + "/BG"))->screenRect();
    ASSERT_GT(card.x + card.width, panel.x + panel.width + 20.f) << "the row has not slid out";
    const glm::vec2 outside{panel.x + panel.width + 10.f, card.y + card.height * 0.5f};
    ASSERT_TRUE(card.Contains(outside));
    platform::RectTransform* hit = platform::EventSystem::Raycast(outside);
    for (platform::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        EXPECT_NE(t, Find(row)->transform()) << "the row is hit outside the panel";
    EXPECT_TRUE(platform::ClippedAt(*RectTransform::Of(Find(row + "/BG")), outside));
    Frames(90);
    EXPECT_FALSE(game::MissionWindow::Instance()->inAnim);
}

// Every window's close button sits on its panel (inside its drawn rectangle) and closes it.
TEST_F(TapsWhereDrawnTest, CloseButtonsSitOnTheirPanels) {
    struct Case {
        const char* window;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"SignWindow", "SignWindow/bg", "SignWindow/btnClose"},
        {"NewWorldWindow", "NewWorldWindow/Root/TopBG", "NewWorldWindow/Root/TopBG/btnClose"},
        {"UpgradeWindow", "UpgradeWindow/Root/BG", "UpgradeWindow/Root/BG/btnClose"},
        {"CEOWindow", "CEOWindow/Root/BG", "CEOWindow/Root/BG/btnClose"},
        {"MissionWindow", "MissionWindow/Root/BG", "MissionWindow/Root/BG/btnClose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NE(Open(c.window), nullptr);
        ASSERT_NE(Find(c.panel), nullptr);
        ASSERT_NE(Find(c.close), nullptr);
        platform::UiLayout::Run();
        const platform::UiRect panel = RectTransform::Of(Find(c.panel))->screenRect();
        const platform::UiRect close = RectTransform::Of(Find(c.close))->screenRect();
        EXPECT_GE(close.x, panel.x);
        EXPECT_GE(close.y, panel.y);
        EXPECT_LE(close.x + close.width, panel.x + panel.width);
        EXPECT_LE(close.y + close.height, panel.y + panel.height);
        EXPECT_EQ(TapAt(close.center()), "");
        Frames(30);
        EXPECT_FALSE(IsOpen(c.window));
    }
}

// CEO rows: the level, the name and up to four skill lines stay inside the card's drawn outline
// (6 px at the top and sides; the outline and the 14 px shadow at the bottom), at both sizes.
TEST_F(TapsWhereDrawnTest, CeoRowTextsStayInsideTheirCards) {
    ASSERT_EQ(Run("diamonds 100000"), "");
    for (int i = 0; i < 7; ++i) ASSERT_EQ(Run("hire").rfind("error", 0), std::string::npos);
    for (const char* size : {"1080 1920", "540 960"}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Run(std::string("screen ") + size), "");
        ASSERT_NE(Open("CEOWindow"), nullptr);
        platform::UiLayout::Run();
        const float s = static_cast<float>(platform::Screen::width()) / 1080.f;
        int rows = 0;
        for (int n = 1; n <= 7; ++n) {
            const std::string row = "CEOWindow/Root/BG/CEOBG/CEOS/CEO" + std::to_string(n);
            if (!Shown(row)) continue;
            ++rows;
            const platform::UiRect card = RectTransform::Of(Find(row + "/BG"))->screenRect();
            for (const char* part : {"/BG/Text", "/BG/Text (1)", "/BG/Text (2)"}) {
                SCOPED_TRACE(row + part);
                const platform::UiRect r = RectTransform::Of(Find(row + part))->screenRect();
                EXPECT_GE(r.x, card.x + 6.f * s - 0.5f);
                EXPECT_GE(r.y, card.y + 6.f * s - 0.5f);
                EXPECT_LE(r.y + r.height, card.y + card.height - 20.f * s + 0.5f);
                EXPECT_FALSE(Get<platform::Text>(row + part)->overflowing());
            }
        }
        EXPECT_EQ(rows, 7);
        Close("CEOWindow");
    }
}

}  // namespace
