#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "actions/PlayerActions.h"
#include "config/RefBoost.h"
#include "config/RefFloor.h"
#include "config/RefShop.h"
#include "config/RefSpin.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "economy/BoostMgr.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipInfo.h"
#include "progression/TipMgr.h"
#include "shell/ToolMgr.h"

namespace game {
namespace {
constexpr int kMaxActionsPerDecision = 200;
// Research whose gain shows on no floor's income is bought once it costs this much income.
constexpr double kMinorResearchSeconds = 120.0;
// A running build timer is skipped with diamonds when it blocks the goal and costs this few.
constexpr double kCheapSkipDiamonds = 15.0;
// A prestige is judged by what it brings in this long.
constexpr double kPrestigeHorizon = 3600.0;
// A time warp or a boost pays seconds of the income of the moment it runs, so it is kept for a
// goal at least that far away; with this many diamonds in hand it is bought all the same.
constexpr double kShopAnywayDiamonds = 400.0;

}  // namespace

double AutoPlayer::FloorIncome(const FloorInfo& f, int level) {
    const float pt = f.GetProductTimeAtLevel(level);
    return pt > 0.f ? f.GetGainAtLevel(level) / pt : 0.0;
}

double AutoPlayer::WorldIncome() {
    const auto& mgr = FactoryMgr::Instance();
    double sum = 0.0;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic())
            if (f->Level() > 0) sum += FloorIncome(*f, f->Level());
    }
    return sum;
}

double AutoPlayer::ReachableCash() {
    const auto& mgr = FactoryMgr::Instance();
    double sum = CurrencyMgr::Instance().Gold();
    for (const auto& [id, factory] : mgr.FactoryDic())
        if (mgr.GetWorldID(id) == mgr.CurWorldID()) sum += factory->Coin();
    return sum;
}

double AutoPlayer::ResearchGain(const UpgradeInfo& info) {
    const RefUpgrade& r = *info.refUpgrade();
    const auto& mgr = FactoryMgr::Instance();
    double gain = 0.0;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic()) {
            if (f->Level() < 1) continue;
            // The floor's own multiplier of that kind; income is linear in it.
            const float mul = f->ResearchIncomeMul(r.ProfitType);
            if (mul > 0.f) gain += FloorIncome(*f, f->Level()) * r.Profit / mul;
        }
    }
    return gain;
}

namespace {
// Seconds of the world's income a prestige of this maxed floor brings in kPrestigeHorizon: the
// floor's doubled income once it is levelled again, less the doubled prices of all its levels and
// less its income while the levels that bring it back are bought. 0 when that is no gain.
double PrestigeSeconds(const FloorInfo& floor, double worldIncome) {
    if (worldIncome <= 0.0 || floor.Level() < 2) return 0.0;
    const int top = floor.Level();
    const double now = AutoPlayer::FloorIncome(floor, top);
    // Level L costs L times this; a prestige doubles prices and income alike.
    const double perLevel = 2.0 * floor.GetUpgradeCost() / top;
    double regain = 0.0, all = 0.0;
    bool back = false;
    for (int level = 1; level < top; ++level) {
        if (!back && 2.0 * AutoPlayer::FloorIncome(floor, level) >= now) back = true;
        if (!back) regain += perLevel * level;
        all += perLevel * level;
    }
    const double regainSeconds = regain / worldIncome;
    if (regainSeconds >= kPrestigeHorizon) return 0.0;
    const double worth = now * (kPrestigeHorizon - regainSeconds) - all;
    return worth > 0.0 ? worth / worldIncome : 0.0;
}

// Seconds of income a shop item pays for one diamond: a time warp its seconds, a boost its extra
// multiple over its length; 0 for anything else or a boost while another runs.
double ShopSecondsPerDiamond(const ShopItemInfo& item) {
    const RefShop& r = *item.refShop;
    if (r.UnLockType != UnLockType::Diamond || r.Param <= 0) return 0.0;
    if (r.ItemType == ItemType::TimeWarp) return r.Value / static_cast<double>(r.Param);
    if (r.ItemType != ItemType::Boost || BoostMgr::Instance().GetTotalMul() > 1.f) return 0.0;
    const RefBoost* boost = RefBoost::cacheMap.Find(r.Value);
    if (!boost || boost->Multiple <= 1.f) return 0.0;
    return (boost->Multiple - 1.0) * boost->Time / static_cast<double>(r.Param);
}

// What a diamond is worth: the best the shop gives for one now (a time warp is always there).
double DiamondSeconds() {
    double best = 0.0;
    for (ItemType type : {ItemType::TimeWarp, ItemType::Boost})
        for (ShopItemInfo* item : ShopMgr::Instance().GetTypeList(type))
            best = std::max(best, ShopSecondsPerDiamond(*item));
    return best;
}

// The lucky spin's expected pay in seconds of income, its diamonds at what they buy.
double SpinSeconds() {
    const auto& spin = SpinMgr::Instance();
    if (spin.totalProbability <= 0) return 0.0;
    double sum = 0.0;
    for (const auto& info : spin.infoList()) {
        const RefSpin& r = *info->refSpin;
        const double seconds = r.RewardType == RewardType::Coin      ? r.Value
                               : r.RewardType == RewardType::Diamond ? r.Value * DiamondSeconds()
                                                                     : 0.0;
        sum += seconds * r.Probability;
    }
    return sum / spin.totalProbability;
}
}  // namespace

AutoPlayer::AutoPlayer(Policy policy, bool ads, double adsPerHour)
    : m_policy(policy), m_ads(ads), m_adInterval(adsPerHour > 0.0 ? 3600.0 / adsPerHour : 1e18) {
    Send::RegisterMsg(SendType::ShowFlyReward,
                      BroadcastCallBack::Make<&AutoPlayer::OnShowFlyReward>(this));
}

AutoPlayer::~AutoPlayer() {
    Send::UnregisterMsg(SendType::ShowFlyReward,
                        BroadcastCallBack::Make<&AutoPlayer::OnShowFlyReward>(this));
}

// The flyer carries the one reward it was announced with.
void AutoPlayer::OnShowFlyReward(Payload) {
    const std::optional<FlyOffer>& offer = BoostMgr::Instance().flyOffer();
    if (!offer) return;
    m_fly = *offer;
    m_flyOffered = true;
}

void AutoPlayer::Collect() {
    const FactoryInfo* shown = FactoryMgr::Instance().GetCurrentFactory();
    if (!shown || shown->Coin() <= 0.0) return;
    if (m_hands)
        m_hands->Collect();
    else
        actions::CollectFactory();
}

bool AutoPlayer::GoTo(int factoryID) {
    auto& mgr = FactoryMgr::Instance();
    while (mgr.CurFactoryID() != factoryID) {
        const bool next = factoryID > mgr.CurFactoryID();
        if (m_hands ? !m_hands->MoveFactory(next) : !actions::MoveFactory(next).done())
            return false;
        Collect();
    }
    return true;
}

bool AutoPlayer::FetchCash(double cost) {
    auto& currency = CurrencyMgr::Instance();
    if (currency.Gold() >= cost) return true;
    Collect();
    const auto& mgr = FactoryMgr::Instance();
    // The nearest pools first, on the side of the factory on screen, then the other side.
    std::vector<int> ids;
    for (const auto& [id, factory] : mgr.FactoryDic())
        if (mgr.GetWorldID(id) == mgr.CurWorldID() && factory->Coin() > 0.0) ids.push_back(id);
    const int here = mgr.CurFactoryID();
    std::stable_sort(ids.begin(), ids.end(),
                     [here](int a, int b) { return std::abs(a - here) < std::abs(b - here); });
    for (int id : ids) {
        if (currency.Gold() >= cost) break;
        if (!GoTo(id)) break;
        Collect();
    }
    return currency.Gold() >= cost;
}

template <class F>
void AutoPlayer::ForEachCandidate(F&& f) const {
    const auto& mgr = FactoryMgr::Instance();
    // A factory is reachable once every factory before it in the world is unlocked.
    bool reachable = true;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        if (!reachable) break;
        for (const auto& [floorId, fl] : factory->FloorDic()) {
            FloorInfo* floor = fl.get();
            if (floor->State == FloorState::Unlock) {
                if (!floor->IsMax())
                    f(Choice{Choice::Kind::Upgrade, floor, 0, floor->GetUpgradeCost(), -1.0,
                             FloorIncome(*floor, floor->Level() + 1) -
                                 FloorIncome(*floor, floor->Level())});
                continue;
            }
            // Floors open in order: only the next one to build is offered.
            if (actions::BuildOffered(*floor))
                f(Choice{
                    floor->State == FloorState::Lock ? Choice::Kind::Build : Choice::Kind::Open,
                    floor, 0, floor->GetUnlockCost(), -1.0, FloorIncome(*floor, 1)});
            break;
        }
        reachable = factory->IsUnlock();
    }
    if (m_hands || !m_research) return;  // the screen player presses no research
    for (const auto& info : UpgradeMgr::Instance().AllInfos()) {
        if (!info->IsUnLock() || info->IsMax() ||
            info->refUpgrade()->UpgradeType != UpgradeType::Common)
            continue;
        const double gain = ResearchGain(*info);
        if (gain > 0.0)
            f(Choice{Choice::Kind::Research, nullptr, info->refUpgrade()->Index, info->GetCost(),
                     -1.0, gain});
    }
}

AutoPlayer::Choice AutoPlayer::Best() const {
    const double cash = ReachableCash();
    Choice best;
    ForEachCandidate([&](Choice c) {
        if (c.cost > cash || (c.gain <= 0.0 && c.cost > 0.0)) return;
        c.ratio = c.cost <= 0.0 ? std::numeric_limits<double>::infinity() : c.gain / c.cost;
        if (c.ratio > best.ratio) best = c;
    });
    return best;
}

// The next floor by id: the first floor of the world not yet producing.
AutoPlayer::Choice AutoPlayer::Goal() const {
    const auto& mgr = FactoryMgr::Instance();
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, fl] : factory->FloorDic()) {
            FloorInfo* floor = fl.get();
            if (floor->State == FloorState::Unlock) continue;
            const auto kind = floor->State == FloorState::CompleteCutDown ? Choice::Kind::Open
                                                                          : Choice::Kind::Build;
            return Choice{kind, floor, 0, floor->GetUnlockCost(), -1.0, FloorIncome(*floor, 1)};
        }
    }
    return {};
}

bool AutoPlayer::DelaysGoal(const Choice& goal, const Choice& c) const {
    const double cash = ReachableCash();
    const double income = AutoPlayer::WorldIncome();
    const FloorInfo* g = goal.floor;
    const double timerLeft = g->State == FloorState::WaitCutDown ? g->UnlockSecondsLeft() : 0.0;
    // While the goal's timer runs, the second charge (opening) is what is saved for.
    const double goalCost = g->GetUnlockCost();
    if (income <= 0.0) return c.cost > 0.0;
    const double without = std::max(timerLeft, (goalCost - cash) / income);
    const double with = std::max(timerLeft, (goalCost - cash + c.cost) / (income + c.gain));
    return !(with < without);
}

double AutoPlayer::GoalCashWait() const {
    const Choice goal = Goal();
    const double income = AutoPlayer::WorldIncome();
    if (!goal.floor || income <= 0.0) return 0.0;
    return std::max(0.0, (goal.floor->GetUnlockCost() - ReachableCash()) / income);
}

double AutoPlayer::EmptyWalletWait() const {
    const double income = AutoPlayer::WorldIncome();
    double wait = std::numeric_limits<double>::infinity();
    ForEachCandidate([&](const Choice& c) {
        if (c.gain <= 0.0) return;
        wait = std::min(wait, c.cost <= 0.0  ? 0.0
                              : income > 0.0 ? c.cost / income
                                             : std::numeric_limits<double>::infinity());
    });
    const Choice goal = Goal();
    if (goal.floor && goal.floor->State == FloorState::WaitCutDown)
        wait = std::min(wait, goal.floor->UnlockSecondsLeft());
    return std::isfinite(wait) ? wait : 0.0;
}

bool AutoPlayer::Apply(const Choice& c) {
    if (!FetchCash(c.cost)) return false;
    switch (c.kind) {
        case Choice::Kind::Upgrade:
            if (!GoTo(c.floor->refFloor()->Factory)) return false;
            return m_hands ? m_hands->UpgradeFloor(*c.floor)
                           : actions::UpgradeFloor(*c.floor).done();
        case Choice::Kind::Build:
        case Choice::Kind::Open:
            if (!GoTo(c.floor->refFloor()->Factory)) return false;
            return m_hands ? m_hands->BuildFloor(*c.floor) : actions::BuildFloor(*c.floor).done();
        case Choice::Kind::Research: {
            UpgradeInfo* info = UpgradeMgr::Instance().GetInfo(c.research);
            return info && actions::Research(*info).done();
        }
        case Choice::Kind::None:
            break;
    }
    return false;
}

// The player presses only what it can afford (asks the button's query first).
void AutoPlayer::UseDiamonds() {
    auto& currency = CurrencyMgr::Instance();
    const double before = currency.Diamond();
    if (actions::CanHireCEO() && actions::HireCEO().done()) ++m_actions;
    for (const auto& info : CEOMgr::Instance().infoList())
        if (actions::CanLevelCEO(*info) && actions::LevelCEO(*info).done()) ++m_actions;
    SkipLastMinutes();
    SpendSpareDiamonds();
    m_diamondsSpent += std::max(0.0, before - currency.Diamond());
}

// Once every CEO is hired and trained: epic research, the cheapest level first, then the shop
// item that pays the most income per diamond (a boost only while none runs; either only while
// the goal is further away than the income it pays, unless diamonds pile up).
void AutoPlayer::SpendSpareDiamonds() {
    auto& ceos = CEOMgr::Instance();
    if (ceos.HasCEOLock()) return;  // saving for the next hire
    for (const auto& info : ceos.infoList())
        if (!info->IsMax()) return;
    UpgradeInfo* cheapest = nullptr;
    for (const auto& info : UpgradeMgr::Instance().AllInfos())
        if (info->refUpgrade()->UpgradeType == UpgradeType::Epic && !info->IsMax() &&
            (!cheapest || info->GetCost() < cheapest->GetCost()))
            cheapest = info.get();
    if (cheapest) {
        if (actions::CanResearch(*cheapest) && actions::Research(*cheapest).done()) ++m_actions;
        return;
    }
    const bool spendAnyway = CurrencyMgr::Instance().Diamond() >= kShopAnywayDiamonds;
    // The goal's wait is looked up only once an item is affordable (most decisions have none).
    std::optional<double> goalCashWait;
    auto kept = [&](double pays) {
        if (spendAnyway) return false;
        if (!goalCashWait) goalCashWait = GoalCashWait();
        return pays > *goalCashWait;
    };
    ShopItemInfo* best = nullptr;
    double bestValue = 0.0;
    for (ItemType type : {ItemType::TimeWarp, ItemType::Boost})
        for (ShopItemInfo* item : ShopMgr::Instance().GetTypeList(type)) {
            const double value = ShopSecondsPerDiamond(*item);
            if (value > bestValue && actions::CanBuyShopItem(*item) &&
                !kept(value * item->refShop->Param)) {
                bestValue = value;
                best = item;
            }
        }
    if (best && actions::BuyShopItem(*best).done()) {
        ++m_actions;
        const bool warp = best->refShop->ItemType == ItemType::TimeWarp;
        ++m_taken[warp ? "time warp" : "shop boost"];
        if (warp && afterWarp) afterWarp(best->refShop->Value);
    }
}

// The goal's build timer is all that keeps it back (its charge is in reach): its last minutes
// are skipped for a handful of diamonds. Longer timers are worth more as shop items.
void AutoPlayer::SkipLastMinutes() {
    const Choice goal = Goal();
    FloorInfo* floor = goal.floor;
    if (!floor || !actions::SkipOffered(*floor) || ReachableCash() < goal.cost) return;
    if (floor->GetSkipUnlockTimeCost() > kCheapSkipDiamonds) return;
    if (actions::CanSkipBuildWithDiamonds(*floor) &&
        actions::SkipBuildWithDiamonds(*floor).done()) {
        ++m_actions;
        ++m_taken["diamond skip"];
    }
}

// A chest is sold and a cash gift collected (with ads, the ad step may take the gift's x10
// first); guides and news are closed.
void AutoPlayer::TakeTips() {
    const std::vector<TipInfo*> out = TipMgr::Instance().OutTips();
    for (TipInfo* tip : out) {
        if (!actions::OpenTip(*tip).done()) continue;
        if (auto* gift = dynamic_cast<TipGiftInfo*>(tip)) {
            if (actions::TakeTip(*tip).done()) {
                ++m_actions;
                ++m_taken[gift->GiftType() == TipGiftType::Cash ? "cash gift" : "chest"];
            }
        } else if (actions::CloseTip(*tip).done()) {
            ++m_actions;
        }
    }
}

// Research whose gain shows on no floor's income (belts, research prices, chests, the timed
// rewards' lengths) is bought once it is cheap: kMinorResearchSeconds of income.
void AutoPlayer::BuyMinorResearch() {
    const double income = WorldIncome();
    if (income <= 0.0 || !m_research) return;
    for (const auto& info : UpgradeMgr::Instance().AllInfos()) {
        if (!info->IsUnLock() || info->IsMax() ||
            info->refUpgrade()->UpgradeType != UpgradeType::Common || ResearchGain(*info) > 0.0)
            continue;
        if (info->GetCost() > income * kMinorResearchSeconds || !FetchCash(info->GetCost()))
            continue;
        if (actions::CanResearch(*info) && actions::Research(*info).done()) ++m_actions;
    }
}

bool AutoPlayer::AnythingAffordable() const {
    const double cash = ReachableCash();
    bool any = false;
    ForEachCandidate([&](const Choice& c) { any = any || (c.gain > 0.0 && c.cost <= cash); });
    return any;
}

bool AutoPlayer::TryPortal() {
    const int at = actions::PortalFactory();
    if (at == 0 || !GoTo(at) || !actions::EnterPortal().done()) return false;
    ++m_actions;
    return true;
}

bool AutoPlayer::TakeOfflineOffer() {
    if (m_hands) return false;  // the screen player closes the window as it closes any other
    const double offer = actions::OfflineOffer();
    if (offer <= 0.0) return false;
    auto& currency = CurrencyMgr::Instance();
    const double income = WorldIncome();
    // The x3 pays three times the offer; the ad, when there is one, two times for nothing.
    const bool adReady = m_ads && actions::RewardedAdReady();
    const double extra = income > 0.0 ? (adReady ? 1.0 : 3.0) * offer / income : 0.0;
    if (currency.Diamond() >= actions::kOfflineDiamondCost &&
        extra >= actions::kOfflineDiamondCost * DiamondSeconds()) {
        const double before = currency.Diamond();
        if (actions::ClaimOfflineWithDiamonds().done()) {
            m_diamondsSpent += before - currency.Diamond();
            ++m_taken["offline x3"];
            ++m_actions;
            return true;
        }
    }
    if (adReady && actions::ClaimOfflineWithAd().kind == ActionResult::Kind::AdShown) {
        ++m_adsShown["Offline"];
        ++m_actions;
        return true;
    }
    actions::CloseOfflineOffer();
    return false;
}

void AutoPlayer::CollectRewards() {
    for (int slot = 0; slot < MissionMgr::Instance().maxSelectMission; ++slot)
        if (actions::CanCollectMission(slot) && actions::CollectMission(slot).done()) ++m_actions;
    for (AchievementData* a : AchievementMgr::Instance().GetDataList())
        if (actions::CanCollectAchievement(*a) && actions::CollectAchievement(*a).done())
            ++m_actions;
}

// Every offer goes through the ad layer like its button: the reward comes when the ad is watched.
// With a budget of ads the player takes the offer worth the most seconds of income: a build timer
// it waits for, a free research level it cannot afford yet, the flying speed boost or coins, the
// prestige of a maxed floor (PrestigeRule).
bool AutoPlayer::TakeAdOffer() {
    if (!actions::RewardedAdReady()) return false;
    auto shown = [this](const ActionResult& r) {
        if (r.kind != ActionResult::Kind::AdShown) return false;
        ++m_adsShown[r.placement];
        return true;
    };
    auto& mgr = FactoryMgr::Instance();
    const double income = AutoPlayer::WorldIncome();
    const double cash = ReachableCash();
    double bestValue = 0.0;
    std::function<bool()> best;
    auto offer = [&](double value, std::function<bool()> take) {
        if (value > bestValue) {
            bestValue = value;
            best = std::move(take);
        }
    };
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic()) {
            FloorInfo* floor = f.get();
            if (actions::SkipOffered(*floor))
                offer(floor->UnlockSecondsLeft(),
                      [=] { return shown(actions::SkipBuildWithAd(*floor)); });
        }
    }
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (m_prestige == PrestigeRule::Off || mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        bool allMax = true;
        for (const auto& [floorId, f] : factory->FloorDic()) {
            FloorInfo* floor = f.get();
            allMax = allMax && floor->IsMax();
            if (!actions::CanPrestige(*floor)) continue;
            // At the top: once, when the factory first reaches it. Again later the player has
            // moved on, and the floor is worth little beside the next factory's.
            const bool top = m_prestige == PrestigeRule::AtTop &&
                             FloorInfo::PositionOf(floorId) == FloorInfo::MAX_FLOOR_COUNT &&
                             floor->PrestigeLv() == 0;
            const double value = PrestigeSeconds(*floor, income);
            if (m_prestige == PrestigeRule::AtTop && !(top && allMax && value > 0.0)) continue;
            offer(top ? std::numeric_limits<double>::max() : value, [=] {
                return actions::OpenPrestige(*floor).done() && shown(actions::Prestige(*floor));
            });
        }
    }
    if (income > 0.0 && m_research)
        for (const auto& info : UpgradeMgr::Instance().AllInfos()) {
            if (!actions::CanResearchFree(*info) || ResearchGain(*info) <= 0.0) continue;
            UpgradeInfo* item = info.get();
            offer((info->GetCost() - cash) / income,
                  [=] { return shown(actions::ResearchFree(*item)); });
        }
    if (m_flyOffered && m_fly.type == FlyRewardType::Boost && !mgr.BoostOpen)
        offer((mgr.BoostMul - 1.0) * mgr.MaxBoostTime(),
              [=, fly = m_fly] { return shown(actions::ClaimFlyReward(fly)); });
    if (m_flyOffered && m_fly.type == FlyRewardType::Coin)
        offer(300.0, [=, fly = m_fly] { return shown(actions::ClaimFlyReward(fly)); });
    if (income > 0.0 && actions::CanSpin())
        offer(SpinSeconds(), [=] { return shown(actions::Spin()); });
    if (income > 0.0)
        for (TipInfo* tip : TipMgr::Instance().OutTips()) {
            auto* gift = dynamic_cast<TipGiftInfo*>(tip);
            if (!gift || gift->GiftType() != TipGiftType::Cash) continue;
            // The window draws its reward when it opens; the ad pays ten times it, not once.
            offer(9.0 * gift->GetRewardCount() / income, [=] {
                return actions::OpenTip(*gift).done() && shown(actions::TakeTipGiftWithAd(*gift));
            });
        }
    if (m_flyOffered) {
        // The bubble goes away whether or not its ad was taken.
        m_flyOffered = false;
        Send::SendMsg(SendType::HideFlyReward);
    }
    return best && best();
}

void AutoPlayer::WatchAd(double now) {
    if (m_ads && now >= m_nextAd && TakeAdOffer()) {
        m_nextAd = now + m_adInterval;
        ++m_actions;
    }
}

void AutoPlayer::BuyPurchases(double now) {
    for (int i = 0; i < kMaxActionsPerDecision; ++i) {
        Choice c;
        const Choice goal = m_policy != Policy::Greedy ? Goal() : Choice{};
        if (goal.floor && goal.floor->State != FloorState::WaitCutDown &&
            goal.cost <= ReachableCash()) {
            c = goal;
        } else {
            c = Best();
            if (goal.floor && c.kind != Choice::Kind::None && c.floor != goal.floor &&
                DelaysGoal(goal, c))
                break;
        }
        if (c.kind == Choice::Kind::None || !Apply(c)) break;
        if (m_firstPurchase < 0.0 && c.cost > 0.0) m_firstPurchase = now;
        ++m_actions;
        if (afterPurchase) afterPurchase();
    }
}

void AutoPlayer::Decide(double now) {
    if (!m_hands) {
        WatchAd(now);
        CollectRewards();
        TakeTips();
        UseDiamonds();
        if (TryPortal() && afterPortal) afterPortal();
    }
    BuyPurchases(now);
    if (!m_hands) BuyMinorResearch();
}

}  // namespace game
