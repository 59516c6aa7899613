/*
 * Plays rewarded ads through the overlay window and checks whether the reward arrives. Each test
 * starts a free research level from the console, ends the ad in its own way (countdown run out,
 * close button, console finish) and then reads the level text in the research window. A full or
 * forced finish gives one level; an early close gives none.
 */
#include "WindowFixture.h"
#include "economy/CurrencyMgr.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AdManager.h"
#include "ui/AdOverlay.h"

using game::CurrencyMgr;

namespace {

class AdOverlayTest : public WindowFixture {
protected:
    // The free research level of the first common row: a rewarded ad with a visible grant.
    void StartFreeLevelAd() {
        // The wait comes first because the request needs an ad that is ready.
        ASSERT_EQ(Run("wait 3"), "");
        ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());
        ASSERT_EQ(Run("research 1 free"), "");
        Frames(3);
    }
    int Level() {
        // The number follows a three-character prefix, which stoi could not read past.
        return std::stoi(
            TextOf("UpgradeWindow/Root/BG/Common/panel/upgrades/upgrade1/BG/txtLv").substr(3));
    }
};

TEST_F(AdOverlayTest, OverlayShowsThePlacementAndCountsDownThenPaysAtTheEnd) {
    ASSERT_EQ(Run("cash 0"), "");
    Open("UpgradeWindow");
    StartFreeLevelAd();
    ASSERT_TRUE(IsOpen("AdWindow"));
    EXPECT_EQ(TextOf("AdWindow/Root/txtPlacement"), "Free research level");
    const int first = std::stoi(TextOf("AdWindow/Root/txtCountdown"));
    EXPECT_GE(first, 1);
    EXPECT_TRUE(TextsFit("AdWindow"));
    // About 1.17 s at 60 frames a second, enough for a countdown in whole seconds to drop by at
    // least one.
    Frames(70);
    EXPECT_LT(std::stoi(TextOf("AdWindow/Root/txtCountdown")), first);
    // The overlay covers the game: the research window under it takes no tap.
    EXPECT_FALSE(Tap("UpgradeWindow/Root/BG/btnClose"));
    ASSERT_EQ(Run("wait 10"), "");
    EXPECT_FALSE(IsOpen("AdWindow"));
    EXPECT_TRUE(NothingLeftBlocking("AdWindow"));
    EXPECT_EQ(Level(), 1);
}

TEST_F(AdOverlayTest, ClosingTheOverlayEarlyEarnsNothing) {
    ASSERT_EQ(Run("cash 0"), "");
    Open("UpgradeWindow");
    StartFreeLevelAd();
    ASSERT_TRUE(IsOpen("AdWindow"));
    EXPECT_TRUE(Tap("AdWindow/Root/btnClose"));
    // Longer than the ad needed to pay in the test above, so a late reward would show.
    ASSERT_EQ(Run("wait 10"), "");
    EXPECT_FALSE(IsOpen("AdWindow"));
    EXPECT_EQ(platform::AdNetwork::Get().showing(), nullptr);
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(NothingLeftBlocking("AdWindow"));
}

TEST_F(AdOverlayTest, HeadlessFinishStillEndsTheAdWithItsReward) {
    ASSERT_EQ(Run("cash 0"), "");
    Open("UpgradeWindow");
    StartFreeLevelAd();
    ASSERT_TRUE(IsOpen("AdWindow"));
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_FALSE(IsOpen("AdWindow"));
    EXPECT_EQ(Level(), 1);
}

}  // namespace
