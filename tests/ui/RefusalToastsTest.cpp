/*
 * Checks four rewarded-ad buttons when no ad is loaded. The test first brings floor 1 to its top
 * level and picks a cash gift, then one loop takes a table of cases through opening, preparing,
 * tapping and closing.
 */
#include <functional>

#include "WindowFixture.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "progression/TipGift.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "ui/MsgTipWindow.h"
#include "ui/OtherWindows.h"
#include "ui/TipWindows.h"

namespace {

class RefusalToastsTest : public WindowFixture {};

// Every rewarded button says "Please wait, AD not ready" when no ad is loaded, and its window
// stays open with nothing granted.
TEST_F(RefusalToastsTest, RewardedButtonsWithoutAnAdSayWait) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    // The prestige is offered at the top level (level 15 asks for a rating on the way).
    ASSERT_EQ(Run("cash 1e15"), "");
    ASSERT_EQ(Run("upgrade 1 1000"), "");
    Close("RateWindow");
    // Cash goes only after the upgrades are bought; a research row that cannot be afforded is the
    // one that offers its ad button.
    ASSERT_EQ(Run("cash 0"), "");
    NoAdReady();
    game::FloorInfo* floor =
        game::FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(1);
    auto& gifts = *game::TipMgr::Instance().tipGift;
    game::TipGiftInfo* gift = nullptr;
    // There is no break, so the last gift of type Cash is kept; entries of another class fail the
    // cast and are passed over.
    for (auto& t : gifts.infoList)
        if (auto* g = dynamic_cast<game::TipGiftInfo*>(t.get());
            g && g->GiftType() == game::TipGiftType::Cash)
            gift = g;
    ASSERT_NE(gift, nullptr);

    struct Case {
        const char* window;
        const char* button;
        // Called once the window is open and before the tap, as ResetFloorWindow gets its floor
        // through Instance().
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"SpinWindow", "SpinWindow/Root/BG/btnHire", [] {}},
        {"UpgradeWindow", "UpgradeWindow/Root/BG/Common/panel/upgrades/upgrade1/BG/Btns/btnAds",
         [] {}},
        {"ResetFloorWindow", "ResetFloorWindow/Root/BG/Buttons/btnAD",
         [floor] { game::ResetFloorWindow::Instance()->SetData(floor); }},
        {"TipGiftWindow", "TipGiftWindow/Root/BG/btnAD", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The cases expect the same text, so the tip is replaced first; otherwise one left by the
        // previous case could pass for this one.
        game::MsgTipWindow::ShowTip("");
        WaitToastGone();
        if (std::string_view(c.window) == "TipGiftWindow") {
            gift->Use();
            gifts.ChangeShowCount(1);
            ASSERT_TRUE(game::OpenTipWindow(*gift, 1));
            Frames(30);
        } else {
            Open(c.window);
        }
        c.prepare();
        EXPECT_TRUE(Tap(c.button));
        EXPECT_EQ(game::MsgTipWindow::LastTip(), "Please wait, AD not ready");
        EXPECT_TRUE(IsOpen(c.window));
        Close(c.window);
    }
    EXPECT_EQ(floor->PrestigeLv(), 0);
}

}  // namespace
