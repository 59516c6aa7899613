/*
 * Drives the three groups of tips, gifts, guides and news, by playing frames and reading their
 * timers and counts of shown tips. The groups influence one another: they run in a fixed order
 * within a frame, and news stops counting while a tip of another group is out. A test therefore
 * replaces a group's table with a bare header before Start when that group must stay quiet. Tips
 * leave through Recycle or Claim, which lowers the group's count and lets stopped timers run
 * again.
 */
#include "ProgressionFixture.h"
#include "config/RefTipGuide.h"
#include "platform/core/Time.h"
#include "progression/TipGift.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuide.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipNews.h"
#include "shell/LocalSave.h"

using game::SendType;
using game::TipGiftType;
using game::TipMgr;

class TipTest : public ProgressionTest {
protected:
    game::TipGift& Gift() { return *TipMgr::Instance().tipGift; }
    game::TipGuide& Guide() { return *TipMgr::Instance().tipGuide; }
    game::TipNews& News() { return *TipMgr::Instance().tipNews; }
    // The list of tips that are out mixes the groups, so the cast filters the gifts before the
    // type is compared. Gives null when no gift of that type is out.
    game::TipGiftInfo* OutGift(TipGiftType type) {
        for (game::TipInfo* tip : TipMgr::Instance().OutTips())
            if (auto* g = dynamic_cast<game::TipGiftInfo*>(tip); g && g->GiftType() == type)
                return g;
        return nullptr;
    }
};

TEST_F(TipTest, FirstCashGiftAfter130SecondsThenTheChestAt180) {
    tables["tipguide"] = "guides\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n";
    Start();
    EXPECT_EQ(Gift().giftTime, 130.f);
    EXPECT_EQ(Gift().goldTime, 180.f);
    MessageLog shown(SendType::ShowTip);
    // Stops half a second short of the 130 s interval, so the next half second must bring the gift
    // out and not a moment earlier.
    PlaySeconds(129.5f);
    EXPECT_EQ(Gift().curShowCount, 0);
    Play(0.5f);
    ASSERT_EQ(Gift().curShowCount, 1);
    ASSERT_NE(OutGift(TipGiftType::Cash), nullptr);
    EXPECT_FALSE(Gift().firstGift);
    // The longer 130 s applies to the first cash gift alone; later ones use 120 s.
    EXPECT_EQ(Gift().giftTime, 120.f);
    EXPECT_EQ(shown.count, 1);
    // The chest timer keeps running with one gift out: 130 + 49.5 = 179.5 s, and the next half
    // second reaches 180.
    PlaySeconds(49.5f);
    EXPECT_EQ(Gift().curShowCount, 1);
    Play(0.5f);
    ASSERT_NE(OutGift(TipGiftType::GoldProduct), nullptr);
    // Two out: both intervals restart and stand still until one comes back.
    EXPECT_EQ(Gift().curShowCount, 2);
    // 400 s is longer than either interval, so a timer that still ran would show up here as a
    // third message or a nonzero time.
    PlaySeconds(400.f);
    EXPECT_EQ(Gift().curTime, 0.f);
    EXPECT_EQ(Gift().curGoldTime, 0.f);
    EXPECT_EQ(shown.count, 2);
    OutGift(TipGiftType::GoldProduct)->Recycle();
    EXPECT_EQ(Gift().curShowCount, 1);
    Play(0.5f);
    EXPECT_EQ(Gift().curTime, 0.5f);
    EXPECT_EQ(Gift().curGoldTime, 0.5f);
}

TEST_F(TipTest, TimersRunOnScaledFrameTime) {
    Start();
    // At scale 0 no game time passes, however many frames are played; the guide's cooldown keeps
    // its full 30 s as well.
    platform::Time::SetTimeScale(0.f);
    PlaySeconds(300.f);
    EXPECT_EQ(Gift().curTime, 0.f);
    EXPECT_EQ(Guide().curRandomTime, 0.f);
    EXPECT_EQ(News().curTime, 0.f);
    EXPECT_FLOAT_EQ(static_cast<game::TipGuideInfo*>(Guide().infoList[0].get())->curTime, 30.f);
    platform::Time::SetTimeScale(2.f);
    // Ten seconds at scale 2 count as 20: the gift timer rises to 20 and the cooldown falls from
    // 30 to 10.
    PlaySeconds(10.f);
    EXPECT_FLOAT_EQ(Gift().curTime, 20.f);
    EXPECT_FLOAT_EQ(static_cast<game::TipGuideInfo*>(Guide().infoList[0].get())->curTime, 10.f);
    // The scale is global state, so it is put back before the test ends.
    platform::Time::SetTimeScale(1.f);
}

TEST_F(TipTest, GuideTipsCoolDownAndStandStillWithTwoOut) {
    // Without gift rows only guides and news compete, which keeps the 120 s steps below free of
    // gifts.
    tables["tipgift"] = "gifts\nIndex\tTipGiftType\tDesc\n";
    Start();
    auto* shop = static_cast<game::TipGuideInfo*>(Guide().infoList[0].get());
    auto* spin = static_cast<game::TipGuideInfo*>(Guide().infoList[1].get());
    auto* farm = static_cast<game::TipGuideInfo*>(Guide().infoList[2].get());
    PlaySeconds(60.f);
    EXPECT_TRUE(shop->canUse);
    EXPECT_TRUE(spin->canUse);
    EXPECT_TRUE(farm->canUse);  // usable, but its condition never holds
    PlaySeconds(60.f);          // 120 s: one comes out
    EXPECT_EQ(Guide().curShowCount, 1);
    PlaySeconds(120.f);  // 240 s: the other
    ASSERT_EQ(Guide().curShowCount, 2);
    EXPECT_FALSE(shop->canUse);
    EXPECT_FALSE(spin->canUse);
    EXPECT_EQ(TipMgr::Instance().OutTips().size(), 2u);
    // News stopped in the frame the first guide tip came out (the groups run gift, guide, news).
    EXPECT_EQ(News().curShowCount, 0);
    EXPECT_EQ(News().curTime, 119.5f);
    PlaySeconds(300.f);
    // With two guides out the random timer is held at 0, and news stays where it was stopped.
    EXPECT_EQ(Guide().curRandomTime, 0.f);
    EXPECT_EQ(News().curTime, 119.5f);
    // Back from its window: unusable again for its cooldown.
    shop->Recycle();
    // Recycle starts the cooldown over at its full length; it counts down, so 10 s later 20 are
    // left.
    EXPECT_EQ(Guide().curShowCount, 1);
    EXPECT_EQ(shop->curTime, 30.f);
    PlaySeconds(10.f);
    EXPECT_FLOAT_EQ(shop->curTime, 20.f);
    EXPECT_FALSE(shop->canUse);
    EXPECT_EQ(shop->GetBtnText(), "GO");
    EXPECT_EQ(shop->GetTargetWindow(), "ShopWindow");
    EXPECT_EQ(shop->GetIconStr(true, 0), "tip!03");
    EXPECT_EQ(shop->GetIconStr(false, 0), "iconShop");
}

TEST_F(TipTest, NewsWaitsWhileOtherTipsAreOut) {
    tables["tipguide"] = "guides\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n";
    // Only the cash row is kept, so no chest comes out at 180 s to hold news back again.
    tables["tipgift"] = "gifts\nIndex\tTipGiftType\tDesc\n1\tCash\tA gift\n";
    Start();
    PlaySeconds(130.f);  // the gift comes out before news runs in that frame
    ASSERT_EQ(Gift().curShowCount, 1);
    PlaySeconds(20.f);
    EXPECT_EQ(News().curTime, 129.5f);
    // Claiming returns the gift, and news goes on from 129.5 s instead of starting over: 50 s more
    // give 179.5, just short of 180.
    OutGift(TipGiftType::Cash)->Claim(0, false);
    PlaySeconds(50.f);
    EXPECT_EQ(News().curShowCount, 0);
    Play(0.5f);  // 180 s of news time
    EXPECT_EQ(News().curShowCount, 1);
}

TEST_F(TipTest, EachNewsItemComesOutOncePerRun) {
    tables["tipguide"] = "guides\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n";
    tables["tipgift"] = "gifts\nIndex\tTipGiftType\tDesc\n";
    Start();
    MessageLog shown(SendType::ShowTip);
    std::vector<game::TipInfo*> seen;
    // There are two news items, so the third round plays a full interval in which nothing may come
    // out; the totals after the loop check that.
    for (int round = 0; round < 3; ++round) {
        PlaySeconds(180.f);
        if (round < 2) {
            ASSERT_EQ(News().curShowCount, 1) << round;
            seen.push_back(TipMgr::Instance().OutTips().back());
            EXPECT_EQ(seen.back()->GetIconStr(true, 0), "iconNews");
            // The item has to go back before the next round, whose count is expected to be 1
            // again.
            seen.back()->Recycle();
        }
    }
    EXPECT_EQ(shown.count, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(News().curShowCount, 0);
}

TEST_F(TipTest, GiftAmountsFollowTheIncome) {
    Start();
    SetIncome(100);
    auto* cash = Gift().GetTip(TipGiftType::Cash);
    auto* chest = Gift().GetTip(TipGiftType::GoldProduct);
    // The chest is worth 3 times income times the argument, 100 * 20 * 3 = 6000, and the cash gift
    // 0.3 times that product.
    EXPECT_EQ(chest->GetRewardCount(20), 6000);
    EXPECT_NEAR(cash->GetRewardCount(20), 600, 1e-3);
    // The factor is a float widened to double, slightly above 0.3, so an exact comparison has to
    // widen the same float; a plain 0.3 would differ in the last digits.
    EXPECT_EQ(cash->GetRewardCount(20), 100 * 20 * static_cast<double>(0.3f));
    for (int i = 0; i < 50; ++i) {
        // Without an argument the multiplier is drawn. Dividing by 300, income 100 times 3,
        // recovers it, and it must lie between 10 and 29.
        const double k = chest->GetRewardCount() / 300.0;
        EXPECT_GE(k, 10);
        EXPECT_LE(k, 29);
    }
    // Collected with the advertisement's x10: ten times the amount, ten coins fly.
    Gift().ShowTip(cash);
    MessageLog fly(SendType::ShowFlyCoin);
    const double paid = cash->Claim(cash->GetRewardCount(20), true);
    // Ten times the widened 0.3f product is a little over 6000, hence the margin; the balance
    // shows exactly 6000.
    EXPECT_NEAR(paid, 6000, 1e-2);
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), 6000);
    EXPECT_EQ(fly.payloads.at(0)[2], 10);
    EXPECT_EQ(Gift().curShowCount, 0);
    EXPECT_EQ(cash->GetIconStr(true, 0), "chest_16");
    EXPECT_EQ(chest->GetIconStr(true, 1), "Upgrade_Treasure");
    EXPECT_EQ(chest->GetIconStr(true, 0), "chest_16");
}

TEST_F(TipTest, GoldProductResearchShortensTheChestInterval) {
    tables["upgrade"] += "6\t100\tCommon\tChests\ti\td\t100\t1\tGoldProduct\t10\t1\n";
    // The saved level has to exist before Start, like the table row above, for the research to
    // count as bought.
    game::LocalSave::SetInt("6_UpgradeLv", 1);
    Start();
    PlaySeconds(180.f);
    EXPECT_FLOAT_EQ(Gift().goldTime, 130.f);
}

TEST_F(TipTest, ClosingAGiftPaysNothingSellingAChestAsksForAnInterstitial) {
    Start();
    SetIncome(100);
    auto* cash = Gift().GetTip(TipGiftType::Cash);
    auto* chest = Gift().GetTip(TipGiftType::GoldProduct);
    // The line logged when an interstitial is refused. With the cap closed it serves as proof that
    // a break point was reached.
    constexpr const char* kSkip = "【Skip Inter! IsRemoveAD_False:InterTime_False";
    // Closing the cash gift window pays nothing but still returns the gift.
    Gift().ShowTip(cash);
    cash->Recycle();
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(Gift().curShowCount, 0);
    Gift().ShowTip(cash);
    cash->Claim(cash->GetRewardCount(20), false);
    // Claiming the cash gift reaches no break point, so the line must still be absent before the
    // chest is sold.
    EXPECT_FALSE(Logged(platform::LogLevel::Info, kSkip));
    Gift().ShowTip(chest);
    MessageLog fly(SendType::ShowFlyCoin);
    EXPECT_EQ(chest->Claim(chest->GetRewardCount(20), false), 6000);
    EXPECT_EQ(fly.payloads.at(0)[2], 10);
    EXPECT_EQ(Gift().curShowCount, 0);
    // The break point is reached after the sale; the cap is still closed here, so it is skipped.
    EXPECT_TRUE(Logged(platform::LogLevel::Info, kSkip));
}
