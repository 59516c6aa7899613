/*
 * Carries out what the player can ask for on a screen, from building floors to claiming offline
 * earnings. An action tests its conditions, changes the model through a singleton manager or the
 * info object passed in, and reports an ActionResult; nothing is stored here between calls.
 * Purchases and claims that run at once mostly end in Done, which plays the sound and tells the ad
 * manager of a reward. Offers paid for with an ad go through Rewarded, whose grant runs in the
 * ad's call-back, so what it captures must still be valid then. The query functions hold the
 * conditions that actions share with the screens' buttons.
 */
#include "actions/PlayerActions.h"

#include "config/RefFloor.h"
#include "config/RefShop.h"
#include "config/RefTipGift.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeInfo.h"
#include "progression/AchievementData.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "progression/RateMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/SignInfo.h"
#include "progression/SignMgr.h"
#include "progression/SpinMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipNewsInfo.h"
#include "services/AdManager.h"
#include "services/RewardAd.h"
#include "shell/GameSound.h"
#include "shell/Send.h"
#include "shell/SettingsMgr.h"
#include "shell/UiBridge.h"

namespace game {

// The refusal the player reads: a toast as well as the sound. The result holds its own copy of the
// text, so the view passed in need not outlive the call.
ActionResult ActionResult::Refuse(std::string_view tip) {
    UiBridge::ShowTip(tip);
    GameSound::Play(GameSound::Refused);
    return {Kind::Refused, std::string(tip), 0, {}};
}

// Plays the same sound as Refuse but shows no toast; the reason travels only in the result. Use it
// where the button was not on offer, and Refuse where the player lacks the means.
ActionResult ActionResult::Unavailable(std::string why) {
    GameSound::Play(GameSound::Refused);
    return {Kind::Unavailable, std::move(why), 0, {}};
}

namespace actions {
namespace {

// A button that ran answers with its sound.
ActionResult Done(std::string_view sound, int count = 0) {
    GameSound::Play(sound);
    // A reward just paid holds interstitials back for a while.
    if (sound == GameSound::Reward && AdManager::HasInstance()) AdManager::Instance().NoteReward();
    // The qualified name is needed: a bare Done here would be this helper calling itself. Actions
    // that return ActionResult::Done directly stay silent and note no reward.
    return ActionResult::Done(count);
}

// The rewarded road: the ad shows and `grant` runs in its done call-back with the reward
// sound (none for a grant that pays later, such as the wheel that turns first), then `after`.
ActionResult Rewarded(std::string_view placement, std::function<void()> grant, AfterGrant after,
                      std::string_view sound = GameSound::Reward) {
    // The call-back owns both functions, as it may run after this call has returned. The sound is
    // captured as a view, so its characters must outlive the ad, as constants do. The order
    // matters to callers: `after` runs last and finds the reward already granted.
    if (!RewardAd::TryShow(placement, [grant = std::move(grant), after = std::move(after), sound] {
            grant();
            if (!sound.empty()) GameSound::Play(sound);
            if (after) after();
        })) {
        // The result has the kind Refuse gives, but no toast is shown from here. The grant has not
        // run and nothing has changed.
        GameSound::Play(GameSound::Refused);
        return {ActionResult::Kind::Refused, std::string(RewardAd::AD_NOT_READY), 0, {}};
    }
    // Says only that the ad was shown, not that the reward is paid. A caller that must act on the
    // payment passes `after`.
    return ActionResult::AdShown(placement);
}

// Compares addresses, so the floor must be the factory's own object; a copy with equal values
// would not match. An unknown factory id gives null and the answer false.
bool IsNextToBuild(const FloorInfo& floor) {
    const FactoryInfo* factory =
        FactoryMgr::Instance().GetFactoryInfoFromID(floor.refFloor()->Factory);
    return factory && factory->GetLastFloor(false) == &floor;
}

// Only the show: the message adds no cash, so the caller pays separately.
void CoinBurst(int count, const glm::vec3& from = glm::vec3(0.f)) {
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, from, int32_t{count}});
}

}  // namespace

bool RewardedAdReady() {
    return AdManager::Instance().IsRewardADReady();
}

// The ids must match the placements given to Rewarded letter for letter: "Fly" finds its words,
// "fly" falls through to the general text. A new placement needs a row here to get words of its
// own. The views returned point at literals and stay valid.
std::string_view AdPurpose(std::string_view placement) {
    static constexpr std::pair<std::string_view, std::string_view> kPurposes[] = {
        {"skip_unlock_time", "Finish the build now"},
        {"Prestige", "Floor prestige"},
        {"Fly", "Flying bonus"},
        {"FreeUpgrade", "Free research level"},
        {"Spin", "Lucky spin"},
        {"TipGift", "Gift x10"},
        {"Offline", "Offline earnings x2"},
    };
    for (const auto& [id, words] : kPurposes)
        if (id == placement) return words;
    return "Your reward";
}

// Floors ----------------------------------------------------------------------------------------

bool CanUpgradeFloor(const FloorInfo& floor) {
    return floor.State == FloorState::Unlock && floor.CanUpgrade();
}

// Buys one level at a time, asking the floor again before each. Levels already bought stay bought
// when a later one fails: asked for 10 with cash for 3, it returns Unavailable with a count of 3.
// Callers must therefore read the count and not only the kind.
ActionResult UpgradeFloor(FloorInfo& floor, int levels) {
    if (floor.State != FloorState::Unlock) return ActionResult::Unavailable("not built yet");
    int bought = 0;
    for (; bought < levels; ++bought) {
        // Reaching the top is no failure once something was bought: asked for 10 with 4 levels
        // left, the result is Done with a count of 4.
        if (floor.IsMax()) break;
        // A greyed button does nothing; the toast is for a purchase that fails all the same.
        if (!floor.CanUpgrade()) {
            ActionResult r = ActionResult::Unavailable(std::string(kNotMuchCash));
            r.count = bought;
            return r;
        }
        if (!floor.TryUpgrade()) {
            ActionResult r = ActionResult::Refuse(kNotMuchCash);
            r.count = bought;
            return r;
        }
    }
    // Nothing bought without an earlier return means the floor was at its top level from the
    // start. The test on `levels` keeps a request for no levels out of this answer.
    if (bought == 0 && levels > 0) return ActionResult::Unavailable("at the top level");
    return Done(GameSound::LevelUp, bought);
}

// Leaves out floors that are built or whose timer runs. The second test allows just one floor of a
// factory at a time.
bool BuildOffered(const FloorInfo& floor) {
    return (floor.State == FloorState::Lock || floor.State == FloorState::CompleteCutDown) &&
           IsNextToBuild(floor);
}

bool CanBuildFloor(const FloorInfo& floor) {
    return BuildOffered(floor) && floor.CanUnlock();
}

// The tests run from the floor's state to its price, so each message names the true reason.
// CanUnlock comes last because its failure is reported as missing cash.
ActionResult BuildFloor(FloorInfo& floor) {
    if (floor.State == FloorState::Unlock) return ActionResult::Unavailable("already built");
    if (floor.State == FloorState::WaitCutDown)
        return ActionResult::Unavailable("the build timer is running");
    if (!BuildOffered(floor)) return ActionResult::Unavailable("not the next floor to build");
    if (!floor.CanUnlock()) return ActionResult::Refuse(kNotMuchCash);
    floor.TryUnlock(false, false);
    // The state is read again after TryUnlock, which may finish the floor at once or only start
    // its timer; the sound tells the two apart.
    return Done(floor.State == FloorState::Unlock ? GameSound::FloorBuilt : GameSound::BuildStarted);
}

bool SkipOffered(const FloorInfo& floor) {
    return floor.State == FloorState::WaitCutDown;
}

bool CanSkipBuildWithDiamonds(const FloorInfo& floor) {
    return SkipOffered(floor) && floor.CanSkipUnlockTime();
}

ActionResult SkipBuildWithDiamonds(FloorInfo& floor) {
    if (!SkipOffered(floor)) return ActionResult::Unavailable("no build timer is running");
    if (!floor.CanSkipUnlockTime()) return ActionResult::Refuse(kNotMuchDiamonds);
    // Nothing is charged in this function; the argument tells the floor which payment is used.
    floor.TrySkipUnlockTime(UnLockType::Diamond);
    return Done(GameSound::FloorBuilt);
}

ActionResult SkipBuildWithAd(FloorInfo& floor, AfterGrant after) {
    if (!SkipOffered(floor)) return ActionResult::Unavailable("no build timer is running");
    // The call-back keeps a pointer, not a copy, so that the real floor is finished. The floor
    // must still exist when the ad ends.
    FloorInfo* f = &floor;
    return Rewarded(
        "skip_unlock_time", [f] { f->TrySkipUnlockTime(UnLockType::AD); }, std::move(after),
        GameSound::FloorBuilt);
}

bool CanPrestige(const FloorInfo& floor) {
    return floor.State == FloorState::Unlock && floor.IsMax() && !floor.IsPrestigeMax();
}

// Only answers whether the prestige window may open; the floor is unchanged until Prestige runs.
ActionResult OpenPrestige(const FloorInfo& floor) {
    if (!CanPrestige(floor)) return ActionResult::Unavailable("cannot prestige now");
    return ActionResult::Done();
}

// When the second test in the call-back fails, the reward sound and `after` still run, so `after`
// must not assume that the floor gained a prestige.
ActionResult Prestige(FloorInfo& floor, AfterGrant after) {
    if (!CanPrestige(floor)) return ActionResult::Unavailable("cannot prestige now");
    FloorInfo* f = &floor;
    return Rewarded(
        "Prestige",
        [f] {
            // A second request made while the first ad ran must not prestige twice.
            if (CanPrestige(*f)) f->PrestigeUpgrade();
        },
        std::move(after));
}

// Factories -------------------------------------------------------------------------------------

ActionResult CollectFactory() {
    auto& mgr = FactoryMgr::Instance();
    Send::SendMsg(SendType::FactoryCoinCollect);
    Send::SendMsg(SendType::ParkLotOut);
    FactoryInfo* factory = mgr.GetCurrentFactory();
    // Read before the collection and kept, because the sound below depends on what the pool held
    // beforehand.
    const bool paid = factory && factory->Coin() > 0;
    if (paid) factory->CollectCoin();
    // Sent even when nothing was paid, and after the collection, so that listeners read the pool
    // as it now stands.
    Send::SendMsg(SendType::FactoryCoinChange, {int32_t{mgr.CurFactoryID()}});
    if (paid) GameSound::Play(GameSound::Coin);
    return ActionResult::Done();
}

ActionResult CollectAllFactories() {
    FactoryMgr::Instance().TotalCollect();
    // Plays the coin sound whatever the pools held, while CollectFactory stays silent on an empty
    // pool.
    return Done(GameSound::Coin);
}

bool CanMoveFactory(bool next) {
    // An id of 0 means there is no factory in that direction; MoveFactory relies on the same
    // value.
    return FactoryMgr::Instance().GetNextFactoryID(next) != 0;
}

ActionResult MoveFactory(bool next) {
    auto& mgr = FactoryMgr::Instance();
    // In the portal an arrow only leads out of it, to the factory the player stands at.
    if (mgr.InPortal) {
        mgr.LeavePortal();
        return ActionResult::Done();
    }
    const int id = mgr.GetNextFactoryID(next);
    if (id == 0) return ActionResult::Unavailable("no factory that way");
    // The arrow's message lets a world view slide its factory in; the model moves either way.
    Send::SendMsg(next ? SendType::NextFactory : SendType::PreFactory);
    mgr.SetCurFactoryID(id);
    return ActionResult::Done();
}

// Flying bonus ----------------------------------------------------------------------------------

double FlyCoinReward() {
    return BoostMgr::FlyCoinReward();
}

// The type and amount are copied into the call-back, so the offer object may be gone when the ad
// ends, and the player gets the amount that was offered. Boost and auto-collect are started by
// whoever receives the message; coins are added directly.
ActionResult ClaimFlyReward(const FlyOffer& offer, AfterGrant after) {
    return Rewarded(
        "Fly",
        [type = offer.type, coinReward = offer.coinReward] {
            switch (type) {
                case FlyRewardType::Boost:
                    Send::SendMsg(SendType::OpenBoost);
                    break;
                case FlyRewardType::AutoCollect:
                    Send::SendMsg(SendType::OpenAutoCollect);
                    break;
                case FlyRewardType::Coin:
                    CurrencyMgr::Instance().AddCoin(coinReward);
                    break;
            }
        },
        std::move(after));
}

// Research --------------------------------------------------------------------------------------

bool CanResearch(const UpgradeInfo& info) {
    return info.CanUpgrade();
}

ActionResult Research(UpgradeInfo& info) {
    // The buy button of a row that cannot be afforded does nothing (it is greyed).
    if (!info.CanUpgrade()) return ActionResult::Unavailable("cannot buy this level now");
    // The flag tells Upgrade whether the level is free: false here, true for the level won by an
    // ad in ResearchFree.
    info.Upgrade(false);
    return Done(GameSound::LevelUp);
}

bool CanResearchFree(const UpgradeInfo& info) {
    return info.refUpgrade()->UpgradeType == UpgradeType::Common && info.CanFreeUpgradeCount() > 0;
}

// The call-back tests only for the top level and not the free count again: an offer accepted
// before the ad stands, unless the row reached its top in the meantime.
ActionResult ResearchFree(UpgradeInfo& info, AfterGrant after) {
    if (!CanResearchFree(info)) return ActionResult::Unavailable("no free level offered now");
    UpgradeInfo* item = &info;
    return Rewarded(
        "FreeUpgrade",
        [item] {
            if (!item->IsMax()) item->Upgrade(true);
        },
        std::move(after));
}

// CEOs ------------------------------------------------------------------------------------------

bool CanHireCEO() {
    const auto& ceos = CEOMgr::Instance();
    return ceos.HasCEOLock() && ceos.CanHire(0);
}

// CanHireCEO's two tests are made separately here because their answers differ: with nobody left
// to hire there is only the sound, while missing diamonds also bring the toast.
ActionResult HireCEO() {
    auto& ceos = CEOMgr::Instance();
    if (!ceos.HasCEOLock()) return ActionResult::Unavailable("every CEO is hired");
    if (!ceos.CanHire(0)) return ActionResult::Refuse(kNotMuchDiamonds);
    ceos.RandomHire(false);
    return Done(GameSound::Reward);
}

bool CanLevelCEO(const CEOInfo& info) {
    return info.Lv() >= 1 && !info.IsMax() && info.CanUpgrade();
}

// A level below 1 marks a CEO who is not hired. Once that and the top level are ruled out, a
// failing CanUpgrade is reported as missing diamonds.
ActionResult LevelCEO(CEOInfo& info) {
    if (info.Lv() < 1) return ActionResult::Unavailable("not hired");
    if (info.IsMax()) return ActionResult::Unavailable("at the top level");
    if (!info.CanUpgrade()) return ActionResult::Refuse(kNotMuchDiamonds);
    info.Upgrade(false);
    return Done(GameSound::LevelUp);
}

// Missions and achievements ---------------------------------------------------------------------

bool CanCollectMission(int slot) {
    // A slot without a mission gives null, which counts as nothing to collect.
    const MissionInfo* info = MissionMgr::Instance().GetMissionInfo(slot);
    return info && info->CanComplete();
}

ActionResult CollectMission(int slot, const glm::vec3& from) {
    // The manager makes the test itself and returns false when the mission cannot be collected, so
    // no query goes first.
    if (!MissionMgr::Instance().CollectMission(slot, from))
        return ActionResult::Unavailable("not done");
    return Done(GameSound::Reward);
}

bool CanCollectAchievement(const AchievementData& data) {
    return data.CanComplete();
}

ActionResult CollectAchievement(AchievementData& data) {
    if (!data.CanComplete()) return ActionResult::Unavailable("not done");
    data.Complete();
    // Done must come before the interstitial call: it notes the reward that the pacing goes by.
    // The result is kept so that it can be returned afterwards.
    const ActionResult r = Done(GameSound::Reward);
    // A collected achievement is an interstitial break point (its pacing still holds it back
    // after the reward just paid).
    if (AdManager::HasInstance()) AdManager::Instance().ShowInterstitialAD();
    return r;
}

// Shop ------------------------------------------------------------------------------------------

bool CanBuyShopItem(const ShopItemInfo& item) {
    return item.CanUnLock();
}

ActionResult BuyShopItem(ShopItemInfo& item, const glm::vec3& from) {
    if (!item.CanUnLock()) {
        // CanUnLock does not say why it failed. Only an item priced in diamonds is taken to lack
        // them and gets the toast.
        if (item.refShop->UnLockType == UnLockType::Diamond)
            return ActionResult::Refuse(kNotMuchDiamonds);
        return ActionResult::Unavailable("cannot be obtained now");
    }
    item.UnLock();
    // Ends with the coin sound and a burst of 20 coins. As the sound is not Reward, Done does not
    // note a reward for this item.
    if (item.refShop->ItemType == ItemType::TimeWarp) {
        CoinBurst(20, from);
        return Done(GameSound::Coin);
    }
    return Done(GameSound::Reward);
}

// Lucky spin ------------------------------------------------------------------------------------

bool CanSpin() {
    return SpinMgr::Instance().CooldownLeft() <= 0.0;
}

ActionResult Spin(SpinTurn turn) {
    if (!CanSpin())
        return ActionResult::Unavailable("the wheel turns again in " +
                                         SpinMgr::CountdownText(SpinMgr::Instance().CooldownLeft()));
    // Paid at once; the payout's sound and burst come with the turn's end (ShowPayout).
    return Rewarded(
        "Spin",
        [turn = std::move(turn)] {
            auto& wheel = SpinMgr::Instance();
            wheel.NoteSpin();
            const SpinMgr::SpinResult result = wheel.Spin();
            // A caller that passes `turn` receives the result and must bring up the payout itself
            // when its wheel stops. Without one, the payout is shown here at once.
            if (turn)
                turn(result);
            else
                SpinMgr::ShowPayout(result);
        },
        {}, {});
}

// Tips ------------------------------------------------------------------------------------------

std::string_view TipWindow(const TipInfo& tip) {
    // The window follows from the tip's dynamic type, and for gifts from the gift type too. An
    // empty name means the tip opens nothing; OpenTip, TakeTip and CloseTip all refuse such a tip.
    if (dynamic_cast<const TipGuideInfo*>(&tip)) return "TipGuideWindow";
    if (dynamic_cast<const TipNewsInfo*>(&tip)) return "TipNewsWindow";
    if (const auto* gift = dynamic_cast<const TipGiftInfo*>(&tip)) {
        switch (gift->GiftType()) {
            case TipGiftType::Cash:
                return "TipGiftWindow";
            case TipGiftType::GoldProduct:
                return "GoldItemWindow";
            default:
                return "";
        }
    }
    return "";
}

ActionResult OpenTip(TipInfo& tip) {
    if (TipWindow(tip).empty()) return ActionResult::Unavailable("opens nothing");
    // Must come before TakeTip or TakeTipGiftWithAd, since both claim whatever Offer() then
    // returns.
    if (auto* gift = dynamic_cast<TipGiftInfo*>(&tip)) gift->DrawOffer();
    return ActionResult::Done();
}

ActionResult TakeTip(TipInfo& tip) {
    if (TipWindow(tip).empty()) return ActionResult::Unavailable("opens nothing");
    if (auto* guide = dynamic_cast<TipGuideInfo*>(&tip)) {
        // The name is a view, so it is used before Recycle gives the tip back. A guide without a
        // target is simply recycled.
        const std::string_view target = guide->GetTargetWindow();
        if (!target.empty()) UiBridge::OpenWindow(target, 0);
        tip.Recycle();
    } else if (auto* gift = dynamic_cast<TipGiftInfo*>(&tip)) {
        // The flag marks a claim made with an ad: false here, true in TakeTipGiftWithAd. The sound
        // and the reward note follow by hand because this branch does not end in Done.
        gift->Claim(gift->Offer(), false);
        GameSound::Play(GameSound::Reward);
        if (AdManager::HasInstance()) AdManager::Instance().NoteReward();
    } else {
        tip.Recycle();
    }
    return ActionResult::Done();
}

ActionResult TakeTipGiftWithAd(TipGiftInfo& gift, AfterGrant after) {
    if (gift.GiftType() != TipGiftType::Cash)
        return ActionResult::Unavailable("only a cash gift has an ad offer");
    // The tip must live until the ad ends, as only its address is captured. The offer itself is
    // copied when the ad is requested.
    TipGiftInfo* g = &gift;
    // The window stays open until the grant; the offer was fixed when it opened.
    return Rewarded(
        "TipGift", [g, offer = gift.Offer()] { g->Claim(offer, true); }, std::move(after));
}

ActionResult CloseTip(TipInfo& tip) {
    if (TipWindow(tip).empty()) return ActionResult::Unavailable("opens nothing");
    tip.Recycle();
    return ActionResult::Done();
}

// Rating and sign-in ---------------------------------------------------------------------------

ActionResult Rate() {
    RateMgr::Instance().ShowRate();
    return ActionResult::Done();
}

ActionResult Sign(int day) {
    // Three cases follow: a known day that is not open is refused before TrySign, an open day is
    // signed, and an unknown day (null) still reaches TrySign for its log line before it is
    // reported.
    SignInfo* info = SignMgr::Instance().GetSignInfo(day);
    if (info && info->signState != SignState::CanSign)
        return ActionResult::Unavailable("this day cannot be signed now");
    // A missing day is logged by the calendar.
    SignMgr::Instance().TrySign(day);
    return info ? Done(GameSound::Reward) : ActionResult::Unavailable("no such day");
}

// Settings --------------------------------------------------------------------------------------

ActionResult SetNotation(NumberNotation notation) {
    // Settings changes return the plain result and so make no sound of their own.
    SettingsMgr::Instance().SetNotation(notation);
    return ActionResult::Done();
}

ActionResult SetMusic(bool on) {
    SettingsMgr::Instance().SetOpenMusic(on);
    return ActionResult::Done();
}

ActionResult SetVibration(bool on) {
    SettingsMgr::Instance().SetOpenVirate(on);
    return ActionResult::Done();
}

ActionResult SetBatterySaver(bool on) {
    SettingsMgr::Instance().SetBatterySaver(on);
    return ActionResult::Done();
}

// New world ------------------------------------------------------------------------------------

bool CanEnterNextWorld() {
    const auto& mgr = FactoryMgr::Instance();
    return mgr.IsWorldComplete() && mgr.IsCanPortal();
}

// The one way into the next world, for the new-world window and the portal alike: leave the
// portal view, then move the world on.
ActionResult EnterNextWorld() {
    auto& mgr = FactoryMgr::Instance();
    // Tests the two halves of CanEnterNextWorld one by one, so that the result can say which
    // failed.
    if (!mgr.IsWorldComplete()) return ActionResult::Unavailable("the world is not complete");
    if (!mgr.IsCanPortal()) return ActionResult::Unavailable("there is no next world");
    FactoryMgr::Instance().LeavePortal();
    FactoryMgr::Instance().EnterNextWorld();
    return Done(GameSound::FloorBuilt);
}

// Offline window --------------------------------------------------------------------------------

bool PortalOffered() {
    return FactoryMgr::Instance().IsShowPortalButton();
}

bool CanEnterPortal() {
    return PortalOffered() && FactoryMgr::Instance().IsWorldComplete();
}

// Gives the id of the factory where the portal stands, or 0 when there is none. The world's table
// row is tested for null before its last factory is read.
int PortalFactory() {
    const auto& mgr = FactoryMgr::Instance();
    if (!FactoryMgr::PortalOpen() || !mgr.refWorld() || !mgr.IsCanPortal() ||
        !mgr.IsWorldComplete())
        return 0;
    return mgr.refWorld()->EndFactory;
}

namespace {
// Call only after CanEnterPortal has failed. The tests go from the general to the particular, and
// the last line stands for the one case left: the portal is offered but the world is incomplete.
ActionResult PortalRefusal() {
    if (!FactoryMgr::PortalOpen()) return ActionResult::Unavailable("the portal is closed");
    if (!PortalOffered())
        return ActionResult::Unavailable(
            "no portal here: it stands at the last factory of a world with a next world or round");
    return ActionResult::Unavailable("complete every factory of the world first");
}
}  // namespace

ActionResult OpenPortal() {
    if (!CanEnterPortal()) return PortalRefusal();
    FactoryMgr::Instance().OpenPortal();
    return ActionResult::Done();
}

ActionResult EnterPortal() {
    if (!CanEnterPortal()) return PortalRefusal();
    FactoryMgr::Instance().OpenPortal();
    // EnterNextWorld repeats its own tests and leaves the portal view again, so its result,
    // refusal included, is the one returned.
    return EnterNextWorld();
}

// Zero means that no offer is open, and the claims test for that. With a threshold of 600, a time
// of 599 gives 0 and 600 gives the reward. A negative or NaN reward also becomes 0, as neither is
// greater than zero.
double OfflineOffer() {
    const auto& offline = OfflineMgr::Instance();
    if (offline.lastOffTime < offline.showWindowTime) return 0.0;
    const double reward = offline.GetWindowReward(offline.lastOffTime);
    return reward > 0.0 ? reward : 0.0;
}

float OfflinePoolShareRate() {
    return OfflineMgr::Instance().GetOffTimeRewardMul();
}

double OfflinePoolShare() {
    // An offer of 1000 at a rate of 0.5 gives the pools 500.
    return OfflineOffer() * static_cast<double>(OfflinePoolShareRate());
}

double OfflineClaimReward(OfflineClaim claim) {
    // An offer of 1000 pays 2000 for an ad and 3000 for diamonds. Without an offer both are 0.
    return OfflineOffer() * (claim == OfflineClaim::Ad ? 2.0 : 3.0);
}

ActionResult ClaimOfflineWithAd(AfterGrant after) {
    // Fixed before the ad and captured by value, so the player gets the amount offered at the
    // request even if the offline time is reset while the ad runs.
    const double reward = OfflineClaimReward(OfflineClaim::Ad);
    if (reward <= 0.0) return ActionResult::Unavailable("no offline offer open");
    return Rewarded(
        "Offline",
        [reward] {
            CurrencyMgr::Instance().AddCoin(reward);
            CoinBurst(20);
            CloseOfflineOffer();
        },
        std::move(after));
}

ActionResult ClaimOfflineWithDiamonds() {
    const double reward = OfflineClaimReward(OfflineClaim::Diamonds);
    if (reward <= 0.0) return ActionResult::Unavailable("no offline offer open");
    auto& currency = CurrencyMgr::Instance();
    // Tested before anything is charged, so a refusal leaves diamonds, cash and the offer as they
    // were.
    if (currency.Diamond() < kOfflineDiamondCost) return ActionResult::Refuse(kNotMuchDiamonds);
    currency.AddDiamond(-kOfflineDiamondCost);
    currency.AddCoin(reward);
    CoinBurst(20);
    CloseOfflineOffer();
    return Done(GameSound::Reward);
}

ActionResult CloseOfflineOffer() {
    // Closed with its offer open, the window still paid the pools their share: a reward window.
    if (OfflineOffer() > 0.0 && AdManager::HasInstance()) AdManager::Instance().NoteReward();
    // Must follow the test above: OfflineOffer is computed from this time, and with it already
    // cleared the offer would read as closed and no reward would be noted.
    OfflineMgr::Instance().lastOffTime = 0;
    return ActionResult::Done();
}

}  // namespace actions
}  // namespace game
