/*
 * Models one floor from build timer to earnings. State goes from Lock to Unlock, by way of
 * WaitCutDown if there is a build time; floors above a factory's first then wait in
 * CompleteCutDown until TryUnlock opens them. Update either checks the timer or makes products and
 * moves them, and AddCoin pays the floor's gain into its factory. Level, prestige and timer start
 * are written to the save as they change, while State is derived on loading. Gain, interval and
 * build time are cached, so RefreshData has to follow a change of level, prestige or multiplier.
 */
#include "economy/FloorInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "config/ProgressionEnums.h"
#include "config/Records.h"
#include "config/RefFloor.h"
#include "config/RefProduct.h"
#include "config/RefWorld.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/ProductInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progression/AchievementMgr.h"
#include "services/AdManager.h"
#include "services/AnalyticsEvents.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"
#include "shell/TimeMgr.h"

namespace game {
namespace {
// Floor id first, then factory, the order in which the keys' names take them.
std::vector<std::tuple<int, int>> EachFloor() {
    std::vector<std::tuple<int, int>> out;
    for (const RefFloor* f : Records<RefFloor>()) out.emplace_back(f->FloorID, f->Factory);
    return out;
}
}  // namespace

SaveKeyGroup& FloorInfo::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int, int> FloorInfo::FLOOR_LEVEL{
    Keys(), "FLOOR_LEVEL_{}_{}", SaveRule::Range(0, FactoryInfo::MAX_FLOOR_LEVEL), EachFloor};
// A floor is prestiged at most as many times as its place in the factory.
const SaveKey<int, int> FloorInfo::FLOOR_PRESTIGE_LEVEL{
    Keys(), "FLOOR_PRESTIGE_LEVEL_{}_{}",
    [](const int& floorID, const int&) { return SaveRule::Range(0, PositionOf(floorID)); },
    EachFloor};
const SaveKey<int, int> FloorInfo::FLOOR_UNLOCK_TIME{Keys(), "FLOOR_UNLOCK_TIME_{}_{}",
                                                     SaveRule::Stamp(), EachFloor};

FloorInfo::FloorInfo(FactoryInfo* factoryInfo, const RefFloor* refFloor)
    : m_refFloor(refFloor), m_factoryInfo(factoryInfo) {
    const int id = m_refFloor->FloorID, factory = m_refFloor->Factory;
    m_level = SaveBounds::Read(FLOOR_LEVEL, 0, id, factory);
    m_prestigeLv = SaveBounds::Read(FLOOR_PRESTIGE_LEVEL, 0, id, factory);
    m_unlockTime = SaveBounds::ReadStamp(FLOOR_UNLOCK_TIME.Name(id, factory));
    // A built level outweighs a leftover timer. A finished but unopened floor loads as
    // WaitCutDown, and the first timer check moves it on to CompleteCutDown.
    if (m_level >= 1)
        State = FloorState::Unlock;
    else if (m_unlockTime >= 1)
        State = FloorState::WaitCutDown;
    else
        State = FloorState::Lock;
    factoryType = m_refFloor->FactoryType;
    CurStepLevel = m_level % STEP_MUL + 1;
    RefreshProfit();
}

// Does not touch the gain or interval; callers follow with RefreshData.
void FloorInfo::SetLevel(int level) {
    m_level = level;
    SetStepLevel();
    LocalSave::SetInt(FLOOR_LEVEL.Name(m_refFloor->FloorID, m_refFloor->Factory), m_level);
}

void FloorInfo::SetUnlockTime(int64_t stamp) {
    m_unlockTime = stamp;
    LocalSave::SetTimeStamp(FLOOR_UNLOCK_TIME.Name(m_refFloor->FloorID, m_refFloor->Factory),
                            m_unlockTime);
}

void FloorInfo::ShiftStamps(int64_t seconds) {
    // The start moves with the clock, so the elapsed time stays the same: 1000 less 300 gives 700.
    // It stops at 1, since 0 would mean no timer.
    if (m_unlockTime >= 1) SetUnlockTime(std::max<int64_t>(1, m_unlockTime - seconds));
}

// The loop relies on ClearData to take its product out of productInfoList; without that it would
// not end.
void FloorInfo::ResetForRound() {
    while (!productInfoList.empty()) productInfoList.back()->ClearData();
    SetLevel(0);
    SetPrestigeLv(0);
    SetUnlockTime(0);
    // Set by hand, as SetLevel(0) is not followed by anything that derives State again.
    State = FloorState::Lock;
    curTime = 0.f;
    // RefreshProfit can only raise this value, so a new round has to lower it here.
    achieveProfit = 1.f;
    RefreshData();
}

void FloorInfo::SetPrestigeLv(int level) {
    m_prestigeLv = level;
    LocalSave::SetInt(FLOOR_PRESTIGE_LEVEL.Name(m_refFloor->FloorID, m_refFloor->Factory),
                      m_prestigeLv);
}

// With ten floors to a factory, id 23 is position 3, and 20 is position 10 and not 0.
int FloorInfo::PositionOf(int floorID) {
    const int p = floorID % MAX_FLOOR_COUNT;
    return p == 0 ? MAX_FLOOR_COUNT : p;
}

double FloorInfo::RoundScale() const {
    const FactoryMgr& mgr = FactoryMgr::Instance();
    return mgr.RoundScale(mgr.GetWorldID(m_refFloor->Factory));
}

int FloorInfo::Position() const {
    return PositionOf(m_refFloor->FloorID);
}

// Gives the place in the factory, counted from 1, not the table's FloorID.
int FloorInfo::GetFloorID() const {
    return Position();
}
int FloorInfo::GetFloorIndex() const {
    int n = m_factoryInfo ? m_factoryInfo->MAX_FLOOR_COUNT : MAX_FLOOR_COUNT;
    // Counts from 0: with n at 10, id 21 gives 0 and id 20 gives 9.
    return ((m_refFloor->FloorID - 1) % n + n) % n;
}
int FloorInfo::GetProductID() const {
    return m_refFloor->ProductID;
}
int FloorInfo::GetModelID() const {
    return m_refFloor->TipModel;
}

float FloorInfo::GetStepProgress() const {
    if (m_level < 16) return static_cast<float>(CurStepLevel - 1) / 5.f;
    // Levels past 15 share one step of ten: level 20 gives 0.5 and level 25 gives 1.
    return static_cast<float>(m_level - 15) / 10.f;
}

float FloorInfo::StarProgress() const {
    if (IsMax()) return 1.f;
    int last = 0, next = 0;
    // At level 7 the marks are 5 and 10, so the progress is 0.4.
    FactoryMgr::GetStepLv(m_level, last, next);
    if (next <= last) return 1.f;
    return std::clamp(static_cast<float>(m_level - last) / static_cast<float>(next - last), 0.f,
                      1.f);
}

// Steps are five levels wide at first, then ten: level 7 gives 2, levels 15 and 16 both give 4,
// level 25 gives 5.
int FloorInfo::GetShowStep() const {
    if (m_level < 16) return m_level / 5 + 1;
    return (m_level - 15) / 10 + 4;
}

// ---- income ---------------------------------------------------------------------------------

namespace {
constexpr int kFirstFloorsResearch = 3;  // revenue and efficiency research reach floors 1 to 3
}  // namespace

// The factors include their leading 1, so research of 0.25 reads as 1.25. A result of 0 means the
// research does not reach this floor, so do not multiply by it unchecked.
float FloorInfo::ResearchIncomeMul(ProfitType type) const {
    switch (type) {
        case ProfitType::ProductPrice:
            return productPriceMul;
        case ProfitType::Revenue:
            return Position() <= kFirstFloorsResearch ? revenueMul : 0.f;
        case ProfitType::Efficiency:
            return Position() <= kFirstFloorsResearch ? efficiencyMul : 0.f;
        default:
            return 0.f;
    }
}

void FloorInfo::RefreshProfit() {
    auto& upgrades = UpgradeMgr::Instance();
    ConveyorSpeedMul = 1.f + upgrades.GetProfit(ProfitType::ConveyorSpeed);
    productPriceMul = 1.f + upgrades.GetProfit(ProfitType::ProductPrice);
    // Floors above the third keep the starting values of these two, so GetSpeed and GetGainAtLevel
    // can use them without asking for the position.
    if (Position() <= kFirstFloorsResearch) {
        efficiencyMul = 1.f + upgrades.GetProfit(ProfitType::Efficiency);
        revenueMul = 1.f + upgrades.GetProfit(ProfitType::Revenue);
    }
    const int world = FactoryMgr::Instance().GetWorldID(m_refFloor->Factory);
    // Takes the larger value, so a lower one from AchievementMgr has no effect until ResetForRound
    // sets it back to 1.
    achieveProfit = std::max(achieveProfit, AchievementMgr::Instance().GetProfit(world));
    RefreshData();
}

void FloorInfo::RefreshData() {
    CurPrestigeProfit = GetPrestigeProfit(0);
    // Called for its side effect: it stores productTime.
    GetSpeed();
    gain = GetGain();
    TotalUnlockTime = GetUnlockTime();
}

float FloorInfo::GetSpeed() {
    // An unbuilt floor leaves productTime as it was.
    if (m_level < 1) return BASE_SPEED;
    float speed = BASE_SPEED;
    if (const RefProduct* product = RefProduct::GetRef(m_level)) speed = product->Speed;
    // Efficiency research makes floors 1 to 3 produce faster: the interval shrinks with it.
    const float effective = speed * efficiencyMul;
    // An efficiency factor of 2 halves the interval. A speed of 0 stores 0, which
    // GetBaseSecondIncome takes as no income.
    productTime = effective > 0.f ? DISTANCE / effective : 0.f;
    return effective;
}

// The same sum as in GetSpeed for a level of choice, without storing productTime.
float FloorInfo::GetProductTimeAtLevel(int level) const {
    if (level < 1) return 0.f;
    float speed = BASE_SPEED;
    if (const RefProduct* product = RefProduct::cacheMap.Find(level)) speed = product->Speed;
    const float effective = speed * efficiencyMul;
    return effective > 0.f ? DISTANCE / effective : 0.f;
}

double FloorInfo::GetGainAtLevel(int level) const {
    double base = 0.0;
    if (level >= 1) {
        // Grows by the same amount per level: level 1 gives BASE_GAIN, level 3 gives BASE_GAIN
        // plus twice BASE_LEVEL_GAIN.
        const float levelGain =
            static_cast<float>(BASE_LEVEL_GAIN) * static_cast<float>(level - 1) +
            static_cast<float>(BASE_GAIN);
        const float ceo = 1.f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits);
        // The power uses the table's floor id, not the position, so the growth carries on from one
        // factory to the next.
        base = std::pow(BASE_GAIN, m_refFloor->FloorID - 1) * levelGain * ceo * BASE_DATA_MUL;
        base *= RoundScale();
    }
    // Research, prestige and achievements are taken as they stand now, even when another level is
    // asked for. Level 0 gives 0.
    double result = (base * productPriceMul) * revenueMul;
    result *= CurPrestigeProfit;
    result *= achieveProfit;
    return result;
}

double FloorInfo::GetPerSecondIncome() const {
    // Covers the speed boost but not BoostMgr's multiplier, which FactoryInfo::AddCoin applies
    // when cash comes in.
    return GetBaseSecondIncome() * FactoryMgr::Instance().GetBoostSpeedMul();
}

double FloorInfo::GetBaseSecondIncome() const {
    if (productTime == 0.f) return 0.0;
    return gain / productTime;
}

// ---- production -------------------------------------------------------------------------------

template <class F>
void FloorInfo::CutDown(float mul, float target, int maxRuns, F&& action) {
    curTime += platform::Time::deltaTime() * mul;
    if (curTime < target) return;
    // Also catches NaN, and runs the action once per call instead of dividing by zero.
    if (!(target > 0.f)) {
        curTime = 0.f;
        action();
        return;
    }
    // Whole targets reached; a frame longer than maxRuns targets drops the rest.
    const float reached = std::floor(curTime / target);
    // With 2.5 on the clock and a target of 1, two runs are due and 0.5 stays for the next call;
    // with maxRuns 1 the second run is dropped.
    curTime -= reached * target;
    if (curTime < 0.f || curTime >= target) curTime = 0.f;  // rounding at the edge
    // Compared as float first, because a huge value would not fit the conversion to int.
    const int runs = reached >= static_cast<float>(maxRuns) ? maxRuns : static_cast<int>(reached);
    for (int i = 0; i < runs; ++i) action();
}

void FloorInfo::Update(float speedMul) {
    switch (State) {
        case FloorState::WaitCutDown:
            // The speed boost does not shorten building. One check per call is enough, since
            // progress is worked out from time stamps and not from curTime.
            CutDown(1.f, REFRESH_TIME, 1, [this] { CheckUnlockTimeProgress(); });
            break;
        case FloorState::Unlock: {
            CutDown(speedMul, productTime, kMaxProductsPerFrame, [this] { Produce(); });
            const float mul = ConveyorSpeedMul * speedMul;
            // By index, re-reading the length: an arriving product removes itself.
            for (size_t i = 0; i < productInfoList.size(); ++i) productInfoList[i]->Update(mul);
            break;
        }
        default:
            break;
    }
}

void FloorInfo::Produce() {
    if (!m_factoryInfo) return;
    ProductInfo* product = m_factoryInfo->GetProductInfo();
    product->SetData(this);
    AddProductInfo(product);
    Send::SendMsg(SendType::AddAchievement,
                  {AchievementType::Product, int32_t{m_refFloor->ProductID}, int32_t{1}});
}

void FloorInfo::AddProductInfo(ProductInfo* p) {
    // A product listed twice would be moved twice a frame.
    if (std::find(productInfoList.begin(), productInfoList.end(), p) != productInfoList.end())
        return;
    productInfoList.push_back(p);
    if (m_factoryInfo && m_factoryInfo->IsCurrentChooseFactory())
        Send::SendMsg(SendType::ProductInfoChange, {int32_t{m_refFloor->FloorID}});
}

void FloorInfo::RemoveProductInfo(ProductInfo* p) {
    auto it = std::find(productInfoList.begin(), productInfoList.end(), p);
    if (it == productInfoList.end()) return;
    productInfoList.erase(it);
    if (m_factoryInfo && m_factoryInfo->IsCurrentChooseFactory())
        Send::SendMsg(SendType::ProductInfoChange, {int32_t{m_refFloor->FloorID}});
}

void FloorInfo::AddCoin() {
    if (!m_factoryInfo) {
        platform::Log::Error("Factory Info is null!");
        return;
    }
    m_factoryInfo->AddCoin(gain);
    // Carries the bare gain, while the factory's pool received it times the boost multiplier.
    if (m_factoryInfo->IsCurrentChooseFactory())
        Send::SendMsg(SendType::FloorEarnCoin, {int32_t{m_refFloor->FloorID}, gain});
}

// ---- costs -------------------------------------------------------------------------------------

double FloorInfo::GetUpgradeCost() const {
    // At level 5 the fixed factors and the level come to 4 x 3 x 5 = 60, times baseCost to the
    // power of the floor id, times GrindRate.
    double t = std::pow(static_cast<double>(baseCost), m_refFloor->FloorID);
    t = t * 4.0;
    t = t * m_refFloor->GrindRate;
    t = t * 3.0;
    t = t * m_level;
    const CEOSkillType kind =
        Position() <= 5 ? CEOSkillType::UpgradePrice1 : CEOSkillType::UpgradePrice2;
    t = t * static_cast<float>(1.f + CEOMgr::Instance().GetTypeAddition(kind));
    // Prestige raises the price by the same factor as the gain, a doubling per prestige.
    return CurPrestigeProfit * t * RoundScale();
}

bool FloorInfo::IsMax() const {
    const int maxLevel = m_factoryInfo ? m_factoryInfo->MaxFloorLevel() : 25;
    return m_level >= maxLevel;
}

bool FloorInfo::CanUpgrade() const {
    return !IsMax() && GetUpgradeCost() <= CurrencyMgr::Instance().Gold();
}

// True for floor 1 and for the first floor of the current world's first factory. With ten floors
// to a factory and a world starting at factory 6, that is floor 51.
bool FloorInfo::IsFreeCost() const {
    if (m_refFloor->FloorID == 1) return true;
    if (m_refFloor->FloorID % MAX_FLOOR_COUNT != 1) return false;
    const RefWorld* world = FactoryMgr::Instance().refWorld();
    return world && m_refFloor->Factory == world->StartFactory;
}

// Wider than IsFreeCost: the first floor of each factory. It decides how the end of the timer is
// handled, not the price.
bool FloorInfo::IsFreeFloor() const {
    const int n = m_factoryInfo ? m_factoryInfo->MAX_FLOOR_COUNT : MAX_FLOOR_COUNT;
    return m_refFloor->FloorID % n == 1;
}

double FloorInfo::GetUnlockCost() const {
    if (IsFreeCost()) return 0.0;
    // The price weight comes from the floor one id below; with no such row the floor is free.
    const RefFloor* previous = RefFloor::GetRef(m_refFloor->FloorID - 1);
    if (!previous) return 0.0;
    const float weight = static_cast<float>(previous->GrindRate) * NEW_BALANCE_MUL + 1.f;
    return std::pow(static_cast<double>(baseCost), m_refFloor->FloorID + 1) * baseCostMul * weight *
           RoundScale();
}

bool FloorInfo::CanUnlock() const {
    return !IsMax() && GetUnlockCost() <= CurrencyMgr::Instance().Gold();
}

float FloorInfo::GetUnlockTime() const {
    // The result is in minutes. A factory's first floor takes its time change from another CEO
    // skill than the rest.
    const CEOSkillType kind = m_refFloor->FloorID % MAX_FLOOR_COUNT == 1 ? CEOSkillType::FactorTime
                                                                         : CEOSkillType::FloorTime;
    return m_refFloor->UnlockTime * (1.f + CEOMgr::Instance().GetTypeAddition(kind));
}

float FloorInfo::GetUnlockTimeProgress() const {
    // No timer counts as 0 and a build time of 0 as finished. For 10 minutes started 150 seconds
    // ago the result is 150 / 600 = 0.25.
    if (m_unlockTime < 1) return 0.f;
    const float total = TotalUnlockTime * minuteToSecond;
    if (total <= 0.f) return 1.f;
    const auto elapsed = static_cast<float>(TimeMgr::GetTimeStamp(true) - m_unlockTime);
    return std::clamp(elapsed / total, 0.f, 1.f);
}

double FloorInfo::UnlockSecondsLeft() const {
    return (1.0 - GetUnlockTimeProgress()) * TotalUnlockTime * 60.0;
}

double FloorInfo::GetSkipUnlockTimeCost() const {
    // 7.5 minutes left cost 7 x 5 + 5 = 40; less than a minute costs 5.
    const float remaining = TotalUnlockTime * (1.f - GetUnlockTimeProgress());
    // Whole minutes, truncated towards zero (in double: no int conversion to overflow).
    return std::trunc(static_cast<double>(remaining)) * 5.0 + 5.0;
}

bool FloorInfo::CanSkipUnlockTime() const {
    return GetSkipUnlockTimeCost() <= CurrencyMgr::Instance().Diamond();
}

// PrestigeUpgrade does not test this, so it is up to the caller.
bool FloorInfo::IsPrestigeMax() const {
    return m_prestigeLv >= Position();
}

// lv 0 stands for the current prestige: at prestige 3 it gives 8, while lv 2 gives 4.
double FloorInfo::GetPrestigeProfit(int lv) const {
    return std::pow(2.0, lv == 0 ? m_prestigeLv : lv);
}

// ---- actions -----------------------------------------------------------------------------------

bool FloorInfo::TryUpgrade() {
    if (!CanUpgrade() || State != FloorState::Unlock) return false;
    // Paid before UpgradeSuccess, which raises the level and with it the price.
    CurrencyMgr::Instance().MinusCoin(GetUpgradeCost());
    UpgradeSuccess();
    return true;
}

bool FloorInfo::TryUnlock(bool skipTime, bool isAdUnlock) {
    if (!CanUnlock() || State == FloorState::Unlock) return false;
    IsAdUnlock = isAdUnlock;
    CurrencyMgr::Instance().MinusCoin(GetUnlockCost());
    if (TotalUnlockTime > 0.f && !skipTime) {
        // The first call on a locked floor just starts the timer and returns false, so false does
        // not mean that nothing happened.
        if (State == FloorState::Lock) {
            State = FloorState::WaitCutDown;
            SetUnlockTime(TimeMgr::GetTimeStamp(true));
            Send::SendMsg(SendType::RefreshFloorView);
            return false;
        }
        SetUnlockTime(0);
    }
    UpgradeSuccess();
    if (m_factoryInfo && m_factoryInfo->IsCurrentChooseFactory())
        Send::SendMsg(SendType::FloorUnlock);
    return true;
}

void FloorInfo::CheckUnlockTimeProgress() {
    if (GetUnlockTimeProgress() >= 1.f) {
        // A factory's first floor tries to open by itself; others stay in CompleteCutDown until
        // TryUnlock is called.
        if (IsFreeFloor())
            TryUnlock(false, false);
        else
            State = FloorState::CompleteCutDown;
        Send::SendMsg(SendType::RefreshFloorView);
    } else {
        Send::SendMsg(SendType::CheckUnlockTimeChange);
    }
}

bool FloorInfo::TrySkipUnlockTime(UnLockType unLockType) {
    if (m_unlockTime < 1) return false;
    if (unLockType == UnLockType::Diamond) {
        if (!CanSkipUnlockTime()) return false;
        auto& currency = CurrencyMgr::Instance();
        currency.SetDiamond(currency.Diamond() - GetSkipUnlockTimeCost());
    }
    if (!IsFreeFloor()) {
        // Whole seconds, rounded up: the check below must see the timer complete.
        const int64_t total =
            SaveBounds::ToInt64(std::ceil(static_cast<double>(TotalUnlockTime) * minuteToSecond));
        // With a total of 600 and now at 10000 the start becomes 9400, so the progress reads 1.
        const int64_t now = TimeMgr::GetTimeStamp(true);
        // At least 1: a start of 0 would mean no timer.
        SetUnlockTime(total >= now ? 1 : now - total);
        CheckUnlockTimeProgress();
        Send::SendMsg(SendType::FloorUpgrade,
                      {int32_t{m_refFloor->Factory}, int32_t{m_refFloor->FloorID}});
        return true;
    }
    // TryUpgrade demands this state. At level 0 GetUpgradeCost multiplies by 0, so the step to
    // level 1 is free.
    State = FloorState::Unlock;
    const bool ok = TryUpgrade();
    if ((unLockType == UnLockType::AD || unLockType == UnLockType::Diamond) && ok)
        Send::SendMsg(SendType::FloorUnlock);
    return true;
}

void FloorInfo::UpgradeSuccess() {
    State = FloorState::Unlock;
    SetLevel(m_level + 1);
    // The order matters: the floor's gain, then the factory's sum, then the message that makes
    // FactoryMgr add up the total.
    RefreshData();
    if (m_factoryInfo) m_factoryInfo->RefreshSecondIncome();
    Send::SendMsg(SendType::TrySetTotalSecondIncome);
    const int floorId = m_refFloor->FloorID;
    if (m_factoryInfo && m_factoryInfo->IsCurrentChooseFactory())
        Send::SendMsg(SendType::FloorUpgrade, {int32_t{m_refFloor->Factory}, int32_t{floorId}});
    // Level 1 is reached here just by building: PrestigeUpgrade returns to it through SetLevel and
    // so repeats none of these messages.
    if (m_level == 1) {
        Send::SendMsg(SendType::UnlockFloorSuccess, {int32_t{floorId}, State});
        const int factoryId = m_factoryInfo ? m_factoryInfo->FactoryID : m_refFloor->Factory;
        if (Position() == 1) {
            Send::SendMsg(
                SendType::MissionValueAdd,
                {MissionType::UnlockFactory, static_cast<double>(factoryId), int32_t{factoryId}});
            AnalyticsEvents::FactoryUnlock(m_refFloor->Factory);
        }
        // A new floor above a factory's first, not opened by an ad, is a break for an
        // interstitial; the model asks for it, so a game without a world view shows it too.
        if (Position() > 1 && !IsAdUnlock) AdManager::Instance().ShowInterstitialAD();
        Send::SendMsg(SendType::ShowNewFloor, {Arg::Object(this)});
        Send::SendMsg(SendType::MissionValueAdd,
                      {MissionType::ReachFloorAny, static_cast<double>(floorId), int32_t{0}});
        Send::SendMsg(
            SendType::MissionValueAdd,
            {MissionType::ReachFloor, static_cast<double>(Position()), int32_t{factoryId}});
        AnalyticsEvents::FloorUnlock(floorId);
    }
    // ShowRate goes out for upgrades in factory 1 while its floor 2 is unbuilt and the upgraded
    // floor has no prestige.
    if (m_factoryInfo && m_factoryInfo->FactoryID == 1 && m_prestigeLv <= 0) {
        if (FloorInfo* second = m_factoryInfo->GetFloorInfoFromID(2);
            second && second->Level() <= 0)
            Send::SendMsg(SendType::ShowRate, {int32_t{floorId}, int32_t{m_level}});
    }
}

void FloorInfo::PrestigeUpgrade() {
    SetPrestigeLv(m_prestigeLv + 1);
    // Back to 1 and not 0, so the floor stays built and keeps producing; going from prestige 1 to
    // 2 turns the profit factor from 2 into 4.
    SetLevel(1);
    RefreshData();
    if (m_factoryInfo) m_factoryInfo->RefreshSecondIncome();
    FactoryMgr::Instance().RefreshTotalPerSecondIncome();
    Send::SendMsg(SendType::FloorPrestigeUpgrade);
    AnalyticsEvents::PrestigeUp(m_refFloor->FloorID, m_prestigeLv);
}

}  // namespace game
