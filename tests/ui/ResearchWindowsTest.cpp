/*
 * Works the research and CEO windows through their buttons and compares what they draw with
 * UpgradeInfo, CEOInfo and CurrencyMgr. Console commands set cash, diamonds and ads, then a row
 * object is fetched from the window and its scene name turned into a path for TextOf, Shown and
 * Tap. Prices are read before a tap and compared with what the balance lost.
 */
#include "WindowFixture.h"
#include "config/RefUpgrade.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/ui/ScrollRect.h"
#include "services/AdManager.h"
#include "ui/CEOWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/UpgradeWindow.h"

using game::CurrencyMgr;
using game::UpgradeMgr;

namespace {

class ResearchWindowsTest : public WindowFixture {
protected:
    // The name comes from the row object itself, since rows are recycled. A row named upgrade1 on
    // the Common tab gives "UpgradeWindow/Root/BG/Common/panel/upgrades/upgrade1"; tab must be the
    // name of the tab's node.
    static std::string RowPath(platform::SceneObject* row, const char* tab) {
        return std::string("UpgradeWindow/Root/BG/") + tab + "/panel/upgrades/" + row->name();
    }
};

TEST_F(ResearchWindowsTest, ResearchRowBuysALevelForItsCostAndRefreshesTheRow) {
    ASSERT_EQ(Run("cash 10000000"), "");
    ASSERT_NE(Open("UpgradeWindow"), nullptr);
    EXPECT_TRUE(TextsFit("UpgradeWindow"));
    auto* w = game::UpgradeWindow::Instance();
    ASSERT_GE(w->common->infoList.size(), 1u);
    game::UpgradeInfo* first = w->common->infoList[0];
    // RowFor counts from 1 and infoList from 0, so this is the row of infoList[0].
    platform::SceneObject* row = w->common->circularScroll->RowFor(1);
    ASSERT_NE(row, nullptr);
    const std::string path = RowPath(row, "Common");
    EXPECT_EQ(TextOf(path + "/BG/txtLv"), "LV 0");
    EXPECT_EQ(TextOf(path + "/BG/fillBg/Text"), "");
    // Cost and cash are both taken before the tap, which changes the level and the balance.
    const double cost = first->GetCost();
    const double cash = CurrencyMgr::Instance().Gold();
    EXPECT_EQ(TextOf(path + "/BG/Btns/btnUpgrade/txtCount"),
              game::ToolMgr::Instance().ACNum(cost, false, 3));
    EXPECT_TRUE(Tap(path + "/BG/Btns/btnUpgrade"));
    EXPECT_EQ(first->Lv(), 1);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), cash - cost, 1.0);
    EXPECT_EQ(TextOf(path + "/BG/txtLv"), "LV 1");
    EXPECT_EQ(TextOf(path + "/BG/fillBg/Text"), first->GetProfitStr(0));
}

TEST_F(ResearchWindowsTest, GreyedResearchIgnoresTheTapAndOffersTheFreeLevelThroughTheAd) {
    ASSERT_EQ(Run("cash 0"), "");
    ASSERT_EQ(Run("wait 3"), "");
    ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());
    Open("UpgradeWindow");
    auto* w = game::UpgradeWindow::Instance();
    game::UpgradeInfo* first = w->common->infoList[0];
    const std::string path = RowPath(w->common->circularScroll->RowFor(1), "Common");
    EXPECT_TRUE(Shown(path + "/BG/Btns/btnUpgrade/unactive"));
    // Tap reports that the button was hit, not that something was bought: it is true here while
    // the level stays 0 for want of cash.
    EXPECT_TRUE(Tap(path + "/BG/Btns/btnUpgrade"));
    EXPECT_EQ(first->Lv(), 0);
    ASSERT_TRUE(Shown(path + "/BG/Btns/btnAds"));
    EXPECT_EQ(TextOf(path + "/BG/Btns/btnAds/Text"), "level+1");
    EXPECT_TRUE(Tap(path + "/BG/Btns/btnAds"));
    EXPECT_EQ(first->Lv(), 0) << "granted before the ad was watched";
    // Finishing the ad is what grants the level, and the wait lets the grant arrive. Cash is still
    // 0 afterwards, so the level was not charged for.
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_EQ(first->Lv(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_EQ(TextOf(path + "/BG/txtLv"), "LV 1");
}

TEST_F(ResearchWindowsTest, TabIsKeptBetweenOpeningsAndEpicRowsNeverOfferTheAd) {
    Open("UpgradeWindow");
    EXPECT_TRUE(Shown("UpgradeWindow/Root/BG/Common"));
    EXPECT_FALSE(Shown("UpgradeWindow/Root/BG/Epic"));
    EXPECT_TRUE(Tap("UpgradeWindow/Root/BG/btnEpic"));
    EXPECT_TRUE(Shown("UpgradeWindow/Root/BG/Epic"));
    EXPECT_FALSE(Shown("UpgradeWindow/Root/BG/Common"));
    EXPECT_TRUE(TextsFit("UpgradeWindow"));
    auto* w = game::UpgradeWindow::Instance();
    // Epic rows are paid in diamonds and show it on the buy button; common rows show cash.
    const auto costIcon = [](platform::SceneObject* row) {
        return row->transform()->Find("BG/Btns/btnUpgrade/icon")->gameObject()
            ->GetComponent<platform::Image>()->spriteName();
    };
    for (platform::SceneObject* row : w->epic->circularScroll->rows()) {
        // Rows of the pool that are not in use are inactive and have nothing on show to check.
        if (!row->activeSelf()) continue;
        EXPECT_FALSE(Shown(RowPath(row, "Epic") + "/BG/Btns/btnAds"));
        EXPECT_NE(costIcon(row).find("diamond_11"), std::string::npos);
    }
    // The Common tab is hidden by now, but costIcon reads the Image component directly, so its
    // rows can still be checked, active or not.
    for (platform::SceneObject* row : w->common->circularScroll->rows())
        EXPECT_NE(costIcon(row).find("coin_02"), std::string::npos);
    EXPECT_TRUE(Tap("UpgradeWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_FALSE(IsOpen("UpgradeWindow"));
    EXPECT_TRUE(NothingLeftBlocking("UpgradeWindow"));
    Open("UpgradeWindow");
    // No tab was tapped since reopening, so Epic showing means the choice outlived the close.
    EXPECT_TRUE(Shown("UpgradeWindow/Root/BG/Epic"));
}

TEST_F(ResearchWindowsTest, ResearchListRecyclesRowsWhenScrolled) {
    Open("UpgradeWindow");
    auto* w = game::UpgradeWindow::Instance();
    const size_t items = w->common->infoList.size();
    const size_t made = w->common->circularScroll->rows().size();
    EXPECT_LT(made, items) << "a row per item instead of per visible row";
    // Position 1 is the top of the list and 0 the bottom, so this jumps to the end; the frames
    // after it let the rows be bound to their new items.
    w->common->SR->SetVerticalNormalizedPosition(0.f);
    Frames(2);
    EXPECT_EQ(w->common->circularScroll->rows().size(), made);
    // Counting from 1, the number of items is also the last item: with 20 items, RowFor(20) must
    // show infoList[19].
    platform::SceneObject* last = w->common->circularScroll->RowFor(static_cast<int>(items));
    ASSERT_NE(last, nullptr);
    auto* view = last->GetComponent<game::UpgradeView>();
    ASSERT_NE(view, nullptr);
    // Both the model pointer and the drawn name are checked, so a reused row that changed only one
    // of them fails.
    EXPECT_EQ(view->upgradeInfo, w->common->infoList.back());
    EXPECT_EQ(view->txtName->text(), w->common->infoList.back()->refUpgrade()->Name);
    // Reopened, the list starts at its top again (a frame after the open).
    Close("UpgradeWindow");
    Open("UpgradeWindow");
    // w was fetched before the close and is used again here, so the test relies on the window
    // object outliving its closing.
    EXPECT_NEAR(w->common->SR->verticalNormalizedPosition(), 1.f, 1e-4f);
    EXPECT_NE(w->common->circularScroll->RowFor(1), nullptr);
}

TEST_F(ResearchWindowsTest, HireAndLevelUpCEOsThroughTheirWindows) {
    Open("CEOWindow");
    EXPECT_TRUE(TextsFit("CEOWindow"));
    EXPECT_EQ(TextOf("CEOWindow/Root/BG/hire/btnHire/txtCount"), "Free");
    auto& ceos = game::CEOMgr::Instance();
    EXPECT_TRUE(Tap("CEOWindow/Root/BG/hire/btnHire"));
    EXPECT_EQ(ceos.HireCount(), 1);
    EXPECT_EQ(TextOf("CEOWindow/Root/BG/hire/btnHire/txtCount"), "20");
    // The free hire is spent and the next costs 20, so with 0 diamonds the tap must bring the
    // toast and leave HireCount at 1.
    ASSERT_EQ(Run("diamonds 0"), "");
    EXPECT_TRUE(Tap("CEOWindow/Root/BG/hire/btnHire"));
    EXPECT_EQ(ceos.HireCount(), 1);
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Not much diamonds");

    auto* w = game::CEOWindow::Instance();
    game::CEOInfo* hired = nullptr;
    size_t at = 0;
    // Which CEO the hire gave is not assumed: the one above level 0 is looked for. The subscript
    // also stores its index in `at`, which then picks the row from viewList, so both lists must
    // keep the same order.
    for (size_t i = 0; i < ceos.infoList().size(); ++i)
        if (ceos.infoList()[i]->Lv() > 0) hired = ceos.infoList()[at = i].get();
    ASSERT_NE(hired, nullptr);
    const std::string row = "CEOWindow/Root/BG/CEOBG/CEOS/" + w->viewList[at]->go->name();
    EXPECT_EQ(TextOf(row + "/BG/Text"), "Lv 1");
    EXPECT_FALSE(Shown(row + "/unactive"));
    ASSERT_EQ(Run("diamonds 1000"), "");
    // The level button says what the level costs.
    const std::string says = TextOf(row + "/BG/btnCollect/txtCount");
    EXPECT_TRUE(Tap(row + "/BG/btnCollect"));
    EXPECT_EQ(hired->Lv(), 2);
    // The balance was set to 1000, so 1000 minus what is left is the price paid: with 950 left,
    // the button must have read as ACNum formats 50.
    EXPECT_EQ(says,
              game::ToolMgr::Instance().ACNum(1000 - CurrencyMgr::Instance().Diamond(), false, 3));
    EXPECT_EQ(TextOf(row + "/BG/Text"), "Lv 2");
    EXPECT_EQ(TextOf(row + "/BG/Text (2)"), game::CEOSkillText(*hired));
    EXPECT_TRUE(Tap("CEOWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_TRUE(NothingLeftBlocking("CEOWindow"));

    Open("CEOUpgradeWindow");
    // The window is opened by name and only then told which CEO it is for, so its texts are
    // checked after this call.
    game::CEOUpgradeWindow::Instance()->SetData(hired);
    EXPECT_TRUE(TextsFit("CEOUpgradeWindow"));
    // Read again, because the level bought in the other window has already taken part of the 1000.
    const double diamonds = CurrencyMgr::Instance().Diamond();
    const std::string upgradeSays = TextOf("CEOUpgradeWindow/Root/BG/btnHire/txtCount");
    EXPECT_TRUE(Tap("CEOUpgradeWindow/Root/BG/btnHire"));
    EXPECT_EQ(hired->Lv(), 3);
    EXPECT_EQ(upgradeSays, game::ToolMgr::Instance().ACNum(
                               diamonds - CurrencyMgr::Instance().Diamond(), false, 3));
    EXPECT_TRUE(Tap("CEOUpgradeWindow/Root/BG/btnHire"));
    EXPECT_TRUE(Tap("CEOUpgradeWindow/Root/BG/btnHire"));
    EXPECT_EQ(hired->Lv(), 5);
    // Two more taps went from level 3 to 5, the top. The button is then hidden, yet TextOf can
    // still read its label.
    EXPECT_EQ(TextOf("CEOUpgradeWindow/Root/BG/btnHire/txtCount"), "Max");
    EXPECT_FALSE(Shown("CEOUpgradeWindow/Root/BG/btnHire"));
    EXPECT_TRUE(Tap("CEOUpgradeWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_TRUE(NothingLeftBlocking("CEOUpgradeWindow"));
}

}  // namespace

TEST_F(ResearchWindowsTest, CEOSkillTextSignsFollowTheSkillAtEveryLevel) {
    // Hammy Sparks: floor income, the price of floors 1-5 (a reduction), offline time and
    // offline earnings.
    game::CEOInfo* ceo = game::CEOMgr::Instance().infoList().front().get();
    // The values grow evenly with the level: 20% floor income, 3% off the price, 60 minutes and
    // 20% offline earnings for each one, so level 3 gives 60, 9, 180 and 60. The price line keeps
    // its minus sign even at level 0.
    struct Case {
        int lv;
        const char* text;
    } cases[] = {{0,
                  "Floor income +0%\nUpgrade price of floors 1-5 -0%\nOffline time +0 min\n"
                  "Offline earnings +0%"},
                 {3,
                  "Floor income +60%\nUpgrade price of floors 1-5 -9%\nOffline time +180 min\n"
                  "Offline earnings +60%"},
                 {5,
                  "Floor income +100%\nUpgrade price of floors 1-5 -15%\nOffline time +300 min\n"
                  "Offline earnings +100%"}};
    for (const Case& c : cases) {
        // Setting the level directly needs no hire and no diamonds, and lets level 0, a CEO not
        // yet hired, be checked too.
        ceo->SetLv(c.lv);
        EXPECT_EQ(game::CEOSkillText(*ceo), c.text) << c.lv;
    }
}
