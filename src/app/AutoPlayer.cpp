#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "actions/PlayerActions.h"
#include "config/RefFloor.h"
#include "config/RefShop.h"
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

namespace game {
namespace {
constexpr int kMaxActionsPerDecision = 200;

double IncomeAt(const FloorInfo& f, int level) {
    const float pt = f.GetProductTimeAtLevel(level);
    return pt > 0.f ? f.GetGainAtLevel(level) / pt : 0.0;
}

}  // namespace

double AutoPlayer::WorldIncome() {
    const auto& mgr = FactoryMgr::Instance();
    double sum = 0.0;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic())
            if (f->Level() > 0) sum += IncomeAt(*f, f->Level());
    }
    return sum;
}

namespace {

// Income per second a research level would add, from the floors it multiplies.
double ResearchGain(const UpgradeInfo& info) {
    const RefUpgrade& r = *info.refUpgrade();
    const auto& mgr = FactoryMgr::Instance();
    double gain = 0.0;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic()) {
            if (f->Level() < 1) continue;
            // The floor's own multiplier of that kind; income is linear in it.
            const float mul = f->ResearchIncomeMul(r.ProfitType);
            if (mul > 0.f) gain += IncomeAt(*f, f->Level()) * r.Profit / mul;
        }
    }
    return gain;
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
    if (m_hands)
        m_hands->Collect();
    else
        actions::CollectAllFactories();
}

// Walks the factory arrows to the factory (false when they do not lead there).
bool AutoPlayer::GoTo(int factoryID) {
    auto& mgr = FactoryMgr::Instance();
    while (mgr.CurFactoryID() != factoryID) {
        const bool next = factoryID > mgr.CurFactoryID();
        if (m_hands ? !m_hands->MoveFactory(next) : !actions::MoveFactory(next).done())
            return false;
    }
    return true;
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
                    f(Choice{
                        Choice::Kind::Upgrade, floor, 0, floor->GetUpgradeCost(), -1.0,
                        IncomeAt(*floor, floor->Level() + 1) - IncomeAt(*floor, floor->Level())});
                continue;
            }
            // Floors open in order: only the next one to build is offered.
            if (actions::BuildOffered(*floor))
                f(Choice{
                    floor->State == FloorState::Lock ? Choice::Kind::Build : Choice::Kind::Open,
                    floor, 0, floor->GetUnlockCost(), -1.0, IncomeAt(*floor, 1)});
            break;
        }
        reachable = factory->IsUnlock();
    }
    if (m_hands) return;  // research is not pressed by hand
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
    const double cash = CurrencyMgr::Instance().Gold();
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
            return Choice{kind, floor, 0, floor->GetUnlockCost(), -1.0, IncomeAt(*floor, 1)};
        }
    }
    return {};
}

bool AutoPlayer::DelaysGoal(const Choice& goal, const Choice& c) const {
    const double cash = CurrencyMgr::Instance().Gold();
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
    SpendSpareDiamonds();
    m_diamondsSpent += std::max(0.0, before - currency.Diamond());
}

// Once every CEO is hired and trained: epic research, the cheapest level first, then time warps.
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
    for (ShopItemInfo* item : ShopMgr::Instance().GetTypeList(ItemType::TimeWarp)) {
        if (item->refShop->UnLockType != UnLockType::Diamond || !actions::CanBuyShopItem(*item))
            continue;
        if (actions::BuyShopItem(*item).done()) ++m_actions;
        return;
    }
}

bool AutoPlayer::AnythingAffordable() const {
    const double cash = CurrencyMgr::Instance().Gold();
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
    if (m_ads && actions::RewardedAdReady() &&
        actions::ClaimOfflineWithAd().kind == ActionResult::Kind::AdShown) {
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
// it waits for, a free research level it cannot afford yet, the flying speed boost or coins.
// Prestige is left alone: it sends a floor back to level 1 at twice the prices, and in play it
// slowed the reference player down for hours.
bool AutoPlayer::TakeAdOffer() {
    if (!actions::RewardedAdReady()) return false;
    auto shown = [this](const ActionResult& r) {
        if (r.kind != ActionResult::Kind::AdShown) return false;
        ++m_adsShown[r.placement];
        return true;
    };
    auto& mgr = FactoryMgr::Instance();
    const double income = AutoPlayer::WorldIncome();
    const double cash = CurrencyMgr::Instance().Gold();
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
    if (income > 0.0)
        for (const auto& info : UpgradeMgr::Instance().AllInfos()) {
            if (!actions::CanResearchFree(*info) || ResearchGain(*info) <= 0.0) continue;
            UpgradeInfo* item = info.get();
            offer((info->GetCost() - cash) / income,
                  [=] { return shown(actions::ResearchFree(*item)); });
        }
    if (m_flyOffered && m_fly.type == FlyRewardType::Boost && !mgr.BoostOpen)
        offer(2.0 * mgr.MaxBoostTime(),
              [=, fly = m_fly] { return shown(actions::ClaimFlyReward(fly)); });
    if (m_flyOffered && m_fly.type == FlyRewardType::Coin)
        offer(300.0, [=, fly = m_fly] { return shown(actions::ClaimFlyReward(fly)); });
    if (m_flyOffered) {
        // The bubble goes away whether or not its ad was taken.
        m_flyOffered = false;
        Send::SendMsg(SendType::HideFlyReward);
    }
    return best && best();
}

void AutoPlayer::Decide(double now) {
    if (!m_hands) {
        if (m_ads && now >= m_nextAd && TakeAdOffer()) {
            m_nextAd = now + m_adInterval;
            ++m_actions;
        }
        CollectRewards();
        UseDiamonds();
        TryPortal();
    }
    for (int i = 0; i < kMaxActionsPerDecision; ++i) {
        Choice c;
        const Choice goal = m_policy == Policy::Reference ? Goal() : Choice{};
        if (goal.floor && goal.floor->State != FloorState::WaitCutDown &&
            goal.cost <= CurrencyMgr::Instance().Gold()) {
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
    }
}

}  // namespace game
