/*
 * Opens the shop, compares its cards with the shop table and the current income, and buys a time
 * warp and a boost for diamonds. The fixture also listens for two messages, ShowTopClose and
 * ShowFlyCoin, and keeps what they carry in topClose and flyCount for the test to read. The buying
 * test unlocks a floor first because a warp's payout needs income; the other test stays without
 * income to see the cards' fallback text.
 */
#include "WindowFixture.h"
#include "config/RefShop.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "shell/Send.h"
#include "ui/MsgTipWindow.h"
#include "ui/ShopWindow.h"

using game::CurrencyMgr;

namespace {

class ShopWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Both handlers are registered before a window opens, as opening the shop is itself
        // expected to send ShowTopClose.
        game::Send::RegisterMsg(game::SendType::ShowTopClose,
                                game::BroadcastCallBack::Make<&ShopWindowTest::OnTopClose>(this));
        game::Send::RegisterMsg(game::SendType::ShowFlyCoin,
                                game::BroadcastCallBack::Make<&ShopWindowTest::OnFly>(this));
    }
    // The message carries a string_view, so the text is copied into a string that can outlive it.
    void OnTopClose(game::Payload p) { topClose = std::string(p[0].Get<std::string_view>()); }
    void OnFly(game::Payload p) { flyCount = p[2].Get<int32_t>(); }
    std::string topClose;
    int flyCount = 0;
};

TEST_F(ShopWindowTest, EveryItemKindShowsAndBuysForDiamonds) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 2"), "");
    ASSERT_NE(Open("ShopWindow"), nullptr);
    EXPECT_EQ(topClose, "ShopWindow");
    EXPECT_TRUE(TextsFit("ShopWindow"));
    auto* w = game::ShopWindow::Instance();
    const auto warps = game::ShopMgr::Instance().GetTypeList(game::ItemType::TimeWarp);
    const auto boosts = game::ShopMgr::Instance().GetTypeList(game::ItemType::Boost);
    ASSERT_EQ(w->timeWarpGroup->viewList.size(), warps.size());
    ASSERT_EQ(w->boostGroup->viewList.size(), boosts.size());
    const double income = game::FactoryMgr::Instance().FactoriesPerSecondIncome;
    ASSERT_GT(income, 0.0);

    // A time warp: its cash now, its price, and the burst of coins.
    const std::string warp = "ShopWindow/Root/Scroll/groups/TimeWarp/plane/item1";
    // The card shows income per second times the item's Value: at 2 a second, a Value of 1800
    // would read as ACNum formats 3600.
    EXPECT_EQ(TextOf(warp + "/BG/txtCount"),
              game::ToolMgr::Instance().ACNum(income * warps[0]->refShop->Value, false, 3));
    EXPECT_EQ(TextOf(warp + "/BG/btnBuy/txtCount"),
              game::ToolMgr::Instance().ACNum(warps[0]->refShop->Param, false, 3));
    ASSERT_EQ(Run("diamonds 0"), "");
    const double cash = CurrencyMgr::Instance().Gold();
    EXPECT_TRUE(Tap(warp + "/BG/btnBuy"));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Not much diamonds");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash);
    ASSERT_EQ(Run("diamonds 1000"), "");
    WaitToastGone();
    // Read again just before the tap, since time has passed and this text must match the toast of
    // this purchase.
    const std::string says = TextOf(warp + "/BG/txtCount");
    EXPECT_TRUE(Tap(warp + "/BG/btnBuy"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 1000 - warps[0]->refShop->Param);
    // The card said what the warp paid (the toast says it too).
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Get " + says + " Cash!");
    // The margin is ten seconds of income: cash was read before the refused tap and the wait for
    // its toast, and the floor can earn meanwhile.
    EXPECT_NEAR(
        CurrencyMgr::Instance().Gold(),
        cash + game::FactoryMgr::Instance().FactoriesPerSecondIncome * warps[0]->refShop->Value,
        income * 10);
    EXPECT_EQ(flyCount, 20);

    // A boost: its multiplier and its timer.
    const std::string boost = "ShopWindow/Root/Scroll/groups/Boost/plane/item1";
    EXPECT_EQ(TextOf(boost + "/BG/txtCount"), boosts[0]->refShop->Desc);
    EXPECT_EQ(TextOf(boost + "/BG/bg/txtMul").substr(0, 1), "x");
    // Taken after the warp was paid for, so the difference below is the boost's price alone.
    const double diamonds = CurrencyMgr::Instance().Diamond();
    WaitToastGone();
    // Its buy button lies below the list's view until the list is scrolled down.
    Get<platform::ScrollRect>("ShopWindow/Root/Scroll")->SetVerticalNormalizedPosition(0.f);
    Frames(2);
    EXPECT_TRUE(Tap(boost + "/BG/btnBuy"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds - boosts[0]->refShop->Param);
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Get " + boosts[0]->refShop->Desc + " Boost!");

    // The list scrolls to its last card.
    Close("ShopWindow");
    EXPECT_TRUE(NothingLeftBlocking("ShopWindow"));
    Open("ShopWindow");
    EXPECT_TRUE(TextsFit("ShopWindow"));
}

}  // namespace

namespace {
// Before any income a time warp's card says what it gives: that much time of income.
TEST_F(ShopWindowTest, TimeWarpCardsNameTheirTimeUntilThereIsIncome) {
    // No floor is unlocked in this test, which keeps income at 0 and the cards on their time text.
    ASSERT_EQ(game::FactoryMgr::Instance().FactoriesPerSecondIncome, 0.0);
    ASSERT_NE(Open("ShopWindow"), nullptr);
    EXPECT_TRUE(TextsFit("ShopWindow"));
    const char* expected[] = {"30 minutes of income", "2 hours of income", "8 hours of income",
                              "24 hours of income"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TextOf("ShopWindow/Root/Scroll/groups/TimeWarp/plane/item" +
                         std::to_string(i + 1) + "/BG/txtCount"),
                  expected[i]);
    // The argument is in seconds. These two calls cover the singular forms, which none of the four
    // cards above uses.
    EXPECT_EQ(game::TimeWarpView::IncomeTimeText(3600), "1 hour of income");
    EXPECT_EQ(game::TimeWarpView::IncomeTimeText(60), "1 minute of income");
}
}  // namespace
