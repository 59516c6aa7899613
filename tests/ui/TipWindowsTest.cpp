/*
 * Plays the tip windows through a headless game, from the tip leaving its group to the group
 * getting it back. Out picks a tip from a TipMgr group and counts it as shown, OpenTipWindow puts
 * up the matching window, and taps on its buttons close it. Each test then expects the group's
 * curShowCount to be 0 again and no part of the window left to catch taps. The gift tests also
 * compare the gold in CurrencyMgr before and after the tap. Frames must run between these steps,
 * as windows open, close and reveal buttons over time.
 */
#include "WindowFixture.h"
#include "config/RefTipGuide.h"
#include "config/RefTipNews.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "progression/TipGift.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuide.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipMgr.h"
#include "progression/TipNews.h"
#include "progression/TipNewsInfo.h"
#include "ui/TipWindows.h"

using game::CurrencyMgr;
using game::TipMgr;

namespace {

class TipWindowsTest : public WindowFixture {
protected:
    // A tip of the group as the group would show it (counted as out).
    template <class Info, class Group>
    Info* Out(Group& group, bool (*pick)(const Info&) = nullptr) {
        // The first tip that has the wanted type and passes pick wins. A null pick accepts any tip
        // of the type, and nullptr comes back when none fits, with the count left untouched.
        for (auto& t : group.infoList) {
            auto* info = dynamic_cast<Info*>(t.get());
            if (!info || (pick && !pick(*info))) continue;
            info->Use();
            // Stands in for the tip button: the tests expect closing the window to take this 1 off
            // again, so without it their final 0 would mean nothing.
            group.ChangeShowCount(1);
            return info;
        }
        return nullptr;
    }
};

TEST_F(TipWindowsTest, GuideTipGoesToItsWindowAndReturnsToItsGroupOnce) {
    auto& guides = *TipMgr::Instance().tipGuide;
    // Info is given explicitly, so the lambda can convert to the plain function pointer Out takes.
    // This works only while the lambda captures nothing.
    auto* spin = Out<game::TipGuideInfo>(guides, [](const game::TipGuideInfo& g) {
        return g.refTipGuide->TipGuideType == game::TipGuideType::Spin;
    });
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(game::OpenTipWindow(*spin, 1));
    Frames(30);
    ASSERT_TRUE(IsOpen("TipGuideWindow"));
    EXPECT_EQ(TextOf("TipGuideWindow/Root/BG/txtDesc"), spin->refTipGuide->Desc);
    EXPECT_EQ(TextOf("TipGuideWindow/Root/BG/btnOK/Text"), "GO");
    EXPECT_TRUE(TextsFit("TipGuideWindow"));
    // Opening the window leaves the count at the 1 that Out added; only the close gives it back.
    EXPECT_EQ(guides.curShowCount, 1);
    EXPECT_TRUE(Tap("TipGuideWindow/Root/BG/btnOK"));
    Frames(30);
    EXPECT_FALSE(IsOpen("TipGuideWindow"));
    EXPECT_TRUE(IsOpen("SpinWindow"));
    EXPECT_EQ(guides.curShowCount, 0);
    // A window left open here could lie over the next guide window, and Tap fails when something
    // else is hit at the button's centre.
    Close("SpinWindow");

    // Closed with the X: back to the group too, once.
    auto* other = Out<game::TipGuideInfo>(guides);
    ASSERT_TRUE(game::OpenTipWindow(*other, 1));
    Frames(30);
    EXPECT_TRUE(Tap("TipGuideWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_EQ(guides.curShowCount, 0);
    EXPECT_TRUE(NothingLeftBlocking("TipGuideWindow"));
}

TEST_F(TipWindowsTest, NewsShowsItsTitleAndText) {
    auto& news = *TipMgr::Instance().tipNews;
    auto* item = Out<game::TipNewsInfo>(news);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(game::OpenTipWindow(*item, 1));
    Frames(30);
    // Title and text are compared with the tip's own config record, so changed content does not
    // break the test.
    EXPECT_EQ(TextOf("TipNewsWindow/Root/BG/txtTitle"), item->refTipNews->Title);
    EXPECT_EQ(TextOf("TipNewsWindow/Root/BG/txtDesc"), item->refTipNews->Desc);
    EXPECT_TRUE(TextsFit("TipNewsWindow"));
    EXPECT_TRUE(Tap("TipNewsWindow/Root/BG/btnOK"));
    Frames(30);
    EXPECT_FALSE(IsOpen("TipNewsWindow"));
    EXPECT_EQ(news.curShowCount, 0);
    EXPECT_TRUE(NothingLeftBlocking("TipNewsWindow"));
}

TEST_F(TipWindowsTest, CashGiftPaysOnceOrTenTimesAfterTheAd) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    auto& gifts = *TipMgr::Instance().tipGift;
    auto isCash = [](const game::TipGiftInfo& g) {
        return g.GiftType() == game::TipGiftType::Cash;
    };
    auto* gift = Out<game::TipGiftInfo>(gifts, isCash);
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(game::OpenTipWindow(*gift, 1));
    Frames(30);
    auto* w = game::TipGiftWindow::Instance();
    // A zero offer would let the payment checks below pass without anything being paid.
    ASSERT_GT(w->reward, 0.0);
    EXPECT_EQ(w->reward, gift->Offer()) << "the window shows the offer the tip button drew";
    EXPECT_EQ(TextOf("TipGiftWindow/Root/BG/title"), "RANDOM GIFT");
    EXPECT_EQ(TextOf("TipGiftWindow/Root/BG/btnAD/layout/txtMul"), "x10");
    // The expected text comes from the same formatter with the same arguments, so this checks
    // which amount is shown, not how numbers are written.
    EXPECT_EQ(TextOf("TipGiftWindow/Root/BG/txtCount"),
              game::ToolMgr::Instance().ACNum(w->reward, false, 3));
    EXPECT_FALSE(Shown("TipGiftWindow/Root/BG/btnOK")) << "the plain collect comes after 2 s";
    EXPECT_TRUE(TextsFit("TipGiftWindow"));
    // Together with the 30 frames above this makes 150 since opening, enough for the delayed
    // button to appear.
    Frames(120);
    ASSERT_TRUE(Shown("TipGiftWindow/Root/BG/btnOK"));
    // Gold is read right before the tap, so income from the frames above stays out of the
    // comparison. Tap itself runs two frames, and the payment has to arrive within them: 500 gold
    // and a reward of 200 must give 700, give or take 1.
    double cash = CurrencyMgr::Instance().Gold();
    const double reward = w->reward;
    EXPECT_TRUE(Tap("TipGiftWindow/Root/BG/btnOK"));
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), cash + reward, 1.0);
    Frames(30);
    EXPECT_FALSE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(gifts.curShowCount, 0);

    gift = Out<game::TipGiftInfo>(gifts, isCash);
    ASSERT_TRUE(game::OpenTipWindow(*gift, 1));
    Frames(30);
    cash = CurrencyMgr::Instance().Gold();
    // The window object of the first opening is used again, so its reward must be read after the
    // second opening has filled it.
    const double reward2 = w->reward;
    const std::string adSays = TextOf("TipGiftWindow/Root/BG/btnAD/txtCount");
    EXPECT_TRUE(Tap("TipGiftWindow/Root/BG/btnAD"));
    // The tap only starts the ad. Gold must be exactly unchanged here, and the tenfold reward
    // comes after the ad has finished: a reward of 200 then adds 2000.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash);
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), cash + reward2 * 10, 1.0);
    // The ad button said what the ad paid.
    EXPECT_EQ(adSays,
              game::ToolMgr::Instance().ACNum(CurrencyMgr::Instance().Gold() - cash, false, 3));
    EXPECT_FALSE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(gifts.curShowCount, 0);
    EXPECT_TRUE(NothingLeftBlocking("TipGiftWindow"));
}

TEST_F(TipWindowsTest, TreasureChestSellsForItsAmount) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    auto& gifts = *TipMgr::Instance().tipGift;
    auto* chest = Out<game::TipGiftInfo>(gifts, [](const game::TipGiftInfo& g) {
        return g.GiftType() == game::TipGiftType::GoldProduct;
    });
    ASSERT_NE(chest, nullptr);
    // The chest is opened for the current factory, where the other tips pass a plain 1.
    ASSERT_TRUE(game::OpenTipWindow(*chest, game::FactoryMgr::Instance().CurFactoryID()));
    Frames(30);
    auto* w = game::GoldItemWindow::Instance();
    EXPECT_EQ(w->reward, chest->Offer());
    EXPECT_EQ(TextOf("GoldItemWindow/Root/title/txtTitle"), "TREASURE CHEST!");
    EXPECT_EQ(TextOf("GoldItemWindow/Root/txtCount"),
              game::ToolMgr::Instance().ACNum(w->reward, false, 3));
    EXPECT_TRUE(TextsFit("GoldItemWindow"));
    // Both values are taken before the tap, which pays at once; there is no ad and no delayed
    // button in this window.
    const double cash = CurrencyMgr::Instance().Gold();
    const double reward = w->reward;
    EXPECT_TRUE(Tap("GoldItemWindow/Root/btnOK"));
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), cash + reward, 1.0);
    Frames(30);
    EXPECT_FALSE(IsOpen("GoldItemWindow"));
    EXPECT_EQ(gifts.curShowCount, 0);
    EXPECT_TRUE(NothingLeftBlocking("GoldItemWindow"));
}

}  // namespace
