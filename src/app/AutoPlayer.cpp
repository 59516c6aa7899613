#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "config/RefFloor.h"
#include "config/RefShop.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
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
#include "services/AdManager.h"
#include "services/RewardAd.h"

namespace game {
namespace {
constexpr int kMaxActionsPerDecision = 200;

double IncomeAt(const FloorInfo& f, int level) {
    const float pt = f.GetProductTimeAtLevel(level);
    return pt > 0.f ? f.GetGainAtLevel(level) / pt : 0.0;
}

// Income per second a research level would add, from the floors it multiplies.
double ResearchGain(const UpgradeInfo& info) {
    const RefUpgrade& r = *info.refUpgrade();
    const auto& mgr = FactoryMgr::Instance();
    double gain = 0.0;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic()) {
            if (f->Level() < 1) continue;
            const double income = IncomeAt(*f, f->Level());
            const bool firstThree = f->GetFloorID() <= 3;
            switch (r.ProfitType) {
                case ProfitType::ProductPrice:
                    gain += income * r.Profit / f->productPriceMul;
                    break;
                case ProfitType::Revenue:
                    if (firstThree) gain += income * r.Profit / f->revenueMul;
                    break;
                case ProfitType::Efficiency:
                    if (firstThree) gain += income * r.Profit / f->efficiencyMul;
                    break;
                default:
                    break;
            }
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

void AutoPlayer::OnShowFlyReward(Payload) {
    m_flyOffered = true;
}

void AutoPlayer::Collect() {
    FactoryMgr::Instance().TotalCollect();
}

void AutoPlayer::GoTo(int factoryID) {
    auto& mgr = FactoryMgr::Instance();
    if (mgr.CurFactoryID() != factoryID) mgr.SetCurFactoryID(factoryID);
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
            switch (floor->State) {
                case FloorState::Unlock:
                    if (!floor->IsMax())
                        f(Choice{Choice::Kind::Upgrade, floor, 0, floor->GetUpgradeCost(), -1.0,
                                 IncomeAt(*floor, floor->Level() + 1) -
                                     IncomeAt(*floor, floor->Level())});
                    break;
                case FloorState::Lock:
                    f(Choice{Choice::Kind::Build, floor, 0, floor->GetUnlockCost(), -1.0,
                             IncomeAt(*floor, 1)});
                    break;
                case FloorState::CompleteCutDown:
                    f(Choice{Choice::Kind::Open, floor, 0, floor->GetUnlockCost(), -1.0,
                             IncomeAt(*floor, 1)});
                    break;
                default:
                    break;
            }
            // Floors open in order: only the next one to build is offered.
            if (floor->State != FloorState::Unlock) break;
        }
        reachable = factory->IsUnlock();
    }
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
    const double income = FactoryMgr::Instance().FactorysPerSecondIncome;
    const FloorInfo* g = goal.floor;
    const double timerLeft = g->State == FloorState::WaitCutDown
                                 ? (1.0 - g->GetUnlockTimeProgress()) * g->TotalUnlockTime * 60.0
                                 : 0.0;
    // While the goal's timer runs, the second charge (opening) is what is saved for.
    const double goalCost = g->GetUnlockCost();
    if (income <= 0.0) return c.cost > 0.0;
    const double without = std::max(timerLeft, (goalCost - cash) / income);
    const double with = std::max(timerLeft, (goalCost - cash + c.cost) / (income + c.gain));
    return !(with < without);
}

double AutoPlayer::EmptyWalletWait() const {
    const double income = FactoryMgr::Instance().FactorysPerSecondIncome;
    double wait = std::numeric_limits<double>::infinity();
    ForEachCandidate([&](const Choice& c) {
        if (c.gain <= 0.0) return;
        wait = std::min(wait, c.cost <= 0.0  ? 0.0
                              : income > 0.0 ? c.cost / income
                                             : std::numeric_limits<double>::infinity());
    });
    const Choice goal = Goal();
    if (goal.floor && goal.floor->State == FloorState::WaitCutDown)
        wait = std::min(
            wait, (1.0 - goal.floor->GetUnlockTimeProgress()) * goal.floor->TotalUnlockTime * 60.0);
    return std::isfinite(wait) ? wait : 0.0;
}

bool AutoPlayer::Apply(const Choice& c) {
    switch (c.kind) {
        case Choice::Kind::Upgrade:
            GoTo(c.floor->refFloor()->Factory);
            return c.floor->TryUpgrade();
        case Choice::Kind::Build:
        case Choice::Kind::Open: {
            GoTo(c.floor->refFloor()->Factory);
            const bool wasLocked = c.floor->State == FloorState::Lock;
            const bool opened = c.floor->TryUnlock(false, false);
            return opened || (wasLocked && c.floor->State == FloorState::WaitCutDown);
        }
        case Choice::Kind::Research: {
            UpgradeInfo* info = UpgradeMgr::Instance().GetInfo(c.research);
            if (!info || !info->CanUpgrade()) return false;
            info->Upgrade(false);
            return true;
        }
        case Choice::Kind::None:
            break;
    }
    return false;
}

void AutoPlayer::UseDiamonds() {
    auto& ceos = CEOMgr::Instance();
    auto& currency = CurrencyMgr::Instance();
    if (ceos.HasCEOLock() && ceos.CanHire(0)) {
        const double before = currency.Diamond();
        ceos.RandomHire(false);
        m_diamondsSpent += before - currency.Diamond();
        ++m_actions;
    }
    for (const auto& info : ceos.infoList()) {
        if (info->Lv() >= 1 && !info->IsMax() && info->CanUpgrade()) {
            m_diamondsSpent += info->GetCost();
            info->Upgrade(false);
            ++m_actions;
        }
    }
    SpendSpareDiamonds();
}

void AutoPlayer::SpendSpareDiamonds() {
    auto& ceos = CEOMgr::Instance();
    if (ceos.HasCEOLock()) return;  // saving for the next hire
    for (const auto& info : ceos.infoList())
        if (!info->IsMax()) return;
    auto& currency = CurrencyMgr::Instance();
    // The cheapest epic research level first.
    UpgradeInfo* cheapest = nullptr;
    for (const auto& info : UpgradeMgr::Instance().AllInfos())
        if (info->refUpgrade()->UpgradeType == UpgradeType::Epic && !info->IsMax() &&
            (!cheapest || info->GetCost() < cheapest->GetCost()))
            cheapest = info.get();
    if (cheapest) {
        if (cheapest->CanUpgrade()) {
            m_diamondsSpent += cheapest->GetCost();
            cheapest->Upgrade(false);
            ++m_actions;
        }
        return;
    }
    // Then the shortest time warp.
    for (ShopItemInfo* item : ShopMgr::Instance().GetTypeList(ItemType::TimeWarp)) {
        if (item->refShop->UnLockType != UnLockType::Diamond || !item->CanUnLock()) continue;
        const double before = currency.Diamond();
        item->UnLock();
        m_diamondsSpent += before - currency.Diamond();
        ++m_actions;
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
    auto& mgr = FactoryMgr::Instance();
    if (!FactoryMgr::PortalOpen() || !mgr.IsWorldComplete() || !mgr.IsCanPortal() ||
        !mgr.refWorld())
        return false;
    GoTo(mgr.refWorld()->EndFactory);
    if (!mgr.EnterPortal()) return false;
    ++m_actions;
    return true;
}

void AutoPlayer::CollectRewards() {
    auto& missions = MissionMgr::Instance();
    for (int slot = 0; slot < missions.maxSelectMission; ++slot)
        if (missions.CollectMission(slot)) ++m_actions;
    auto& achievements = AchievementMgr::Instance();
    for (AchievementData* a : achievements.GetDataList()) {
        if (a->CanComplete()) {
            a->Complete();
            ++m_actions;
        }
    }
}

// Every offer goes through the ad layer like its button: the reward comes when the ad is watched.
// With a budget of ads the player takes the offer worth the most seconds of income: a build timer
// it is waiting for, a free research level it cannot afford yet, the flying speed boost, or a
// prestige of a floor that earns almost nothing now.
bool AutoPlayer::TakeAdOffer() {
    if (!AdManager::Instance().IsRewardADReady()) return false;
    auto& mgr = FactoryMgr::Instance();
    const double income = mgr.FactorysPerSecondIncome;
    const double cash = CurrencyMgr::Instance().Gold();
    double bestValue = 0.0;
    std::function<bool()> best;
    auto offer = [&](double value, std::function<bool()> show) {
        if (value > bestValue) {
            bestValue = value;
            best = std::move(show);
        }
    };
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, f] : factory->FloorDic()) {
            FloorInfo* floor = f.get();
            if (floor->State == FloorState::WaitCutDown)
                offer((1.0 - floor->GetUnlockTimeProgress()) * floor->TotalUnlockTime * 60.0,
                      [floor] {
                          return RewardAd::TryShow("skip_unlock_time", [floor] {
                              floor->TrySkipUnlockTime(UnLockType::AD);
                          });
                      });
            // Worth it only for a floor whose income is a rounding error by now.
            if (floor->IsMax() && !floor->IsPrestigeMax() && income > 0.0 &&
                floor->GetPerSecondIncome() < 0.001 * income)
                offer(1.0, [floor] {
                    return RewardAd::TryShow("Prestige", [floor] {
                        if (floor->IsMax() && !floor->IsPrestigeMax()) floor->PrestigeUpgrade();
                    });
                });
        }
    }
    if (income > 0.0) {
        for (const auto& info : UpgradeMgr::Instance().AllInfos()) {
            if (info->refUpgrade()->UpgradeType != UpgradeType::Common ||
                info->CanFreeUpgradeCount() <= 0 || ResearchGain(*info) <= 0.0)
                continue;
            UpgradeInfo* item = info.get();
            offer((info->GetCost() - cash) / income, [item] {
                return RewardAd::TryShow("FreeUpgrade", [item] { item->Upgrade(true); });
            });
        }
    }
    if (m_flyOffered && !mgr.BoostOpen)
        offer(2.0 * mgr.MaxBoostTime(), [] {
            return RewardAd::TryShow("Boost", [] { Send::SendMsg(SendType::OpenBoost); });
        });
    if (m_flyOffered) {
        // The bubble goes away whether or not its ad was taken.
        m_flyOffered = false;
        Send::SendMsg(SendType::HideFlyReward);
    }
    return best && best();
}

void AutoPlayer::Decide(double now) {
    if (m_ads && now >= m_nextAd && TakeAdOffer()) {
        m_nextAd = now + m_adInterval;
        ++m_actions;
    }
    CollectRewards();
    UseDiamonds();
    TryPortal();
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
