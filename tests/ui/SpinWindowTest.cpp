#include <cmath>

#include "WindowFixture.h"
#include "config/RefSpin.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "services/AdManager.h"
#include "ui/MsgTipWindow.h"
#include "ui/SpinWindow.h"

using game::CurrencyMgr;

namespace {

// The wheel with the game's own rule: no rest between spins.
class SpinWindowTest : public WindowFixture {
protected:
    DefaultPacing pacing;
};

// The spin is paid and committed when its ad is watched: a game killed while the wheel still
// turns keeps it. The wheel then stops on the sector that paid.
TEST_F(SpinWindowTest, TheWatchedSpinIsPaidAtOnceAndTheWheelStopsOnIt) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    Open("SpinWindow");
    EXPECT_TRUE(TextsFit("SpinWindow"));
    auto* w = game::SpinWindow::Instance();
    const size_t n = game::SpinMgr::Instance().infoList().size();
    ASSERT_GT(n, 0u);
    for (size_t i = 0; i < n && i < w->viewList.size(); ++i)
        EXPECT_FLOAT_EQ(w->viewList[i]->angle, -360.f / static_cast<float>(n) * i);
    const auto& store = platform::KeyValueStore::Current();
    auto stored = [&store](std::string_view key) {
        return std::stod(store.GetString(key).value_or("-1"));
    };

    for (int spin = 0; spin < 3; ++spin) {
        ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());
        const double cash = CurrencyMgr::Instance().Gold();
        const double diamonds = CurrencyMgr::Instance().Diamond();
        EXPECT_TRUE(Tap("SpinWindow/Root/BG/btnHire"));
        EXPECT_FALSE(w->spinning()) << "spun before the ad was watched";
        ASSERT_EQ(Run("ad finish"), "");
        Frames(20);
        ASSERT_TRUE(w->spinning());
        const game::SpinView* shown = nullptr;
        for (const auto& v : w->viewList)
            if (v->spinInfo && v->spinInfo->refSpin->Index == w->lastIndex) shown = v.get();
        ASSERT_NE(shown, nullptr);
        const std::string shownText = shown->txtCount->text();
        // Paid, and written to the save, while the wheel turns (the kill during the turn is
        // StoreProcessTest's).
        if (shown->spinInfo->Type() == game::RewardType::Diamond) {
            EXPECT_EQ(CurrencyMgr::Instance().Diamond() - diamonds, std::stod(shownText));
            EXPECT_EQ(stored(CurrencyMgr::DIAMOND_KEY.Name()), CurrencyMgr::Instance().Diamond());
        } else {
            const double value = shown->spinInfo->GetRewardValue();
            EXPECT_NEAR(CurrencyMgr::Instance().Gold() - cash, value, 1.0);
            EXPECT_EQ(game::ToolMgr::Instance().ACNum(value, false, 3), shownText);
            EXPECT_EQ(stored(CurrencyMgr::GOLD.Name()), CurrencyMgr::Instance().Gold());
        }
        // Close and spin do nothing while the wheel turns; its stop pays nothing more.
        EXPECT_TRUE(Tap("SpinWindow/Root/BG/btnClose"));
        EXPECT_TRUE(IsOpen("SpinWindow"));
        const double paidCash = CurrencyMgr::Instance().Gold();
        const double paidDiamonds = CurrencyMgr::Instance().Diamond();
        Frames(200);
        ASSERT_FALSE(w->spinning());
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), paidDiamonds);
        EXPECT_NEAR(CurrencyMgr::Instance().Gold(), paidCash, 1.0);
        // The drawn sector sits under the pointer (the wheel's zero angle).
        const float z = w->spinParent->localEulerAngles().z;
        const float off = std::fmod(z + shown->angle + 720.f, 360.f);
        EXPECT_LT(std::min(off, 360.f - off), 0.5f)
            << "wheel at " << z << " for sector angle " << shown->angle;
        ASSERT_EQ(Run("wait 3"), "");
    }
    EXPECT_TRUE(Tap("SpinWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_FALSE(IsOpen("SpinWindow"));
    EXPECT_TRUE(NothingLeftBlocking("SpinWindow"));
}

TEST_F(SpinWindowTest, AdClosedEarlyOrNotReadyMeansNoSpin) {
    ASSERT_EQ(Run("ad fill off"), "");
    ASSERT_EQ(Run("wait 3"), "");
    Open("SpinWindow");
    const double diamonds = CurrencyMgr::Instance().Diamond();
    if (game::AdManager::Instance().IsRewardADReady()) {
        EXPECT_TRUE(Tap("SpinWindow/Root/BG/btnHire"));
        ASSERT_EQ(Run("ad close"), "");
        ASSERT_EQ(Run("wait 5"), "");
        EXPECT_FALSE(game::SpinWindow::Instance()->spinning());
        EXPECT_EQ(game::SpinWindow::Instance()->lastIndex, 0);
    }
    ASSERT_FALSE(game::AdManager::Instance().IsRewardADReady());
    EXPECT_TRUE(Tap("SpinWindow/Root/BG/btnHire"));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Please wait, AD not ready");
    EXPECT_FALSE(game::SpinWindow::Instance()->spinning());
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds);
}

}  // namespace
