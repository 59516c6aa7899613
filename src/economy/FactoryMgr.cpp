/*
 * Drives the economy: it loads the current world, factory and round, builds the factories from the
 * floor table, and steps production, the speed boost and the auto-collector whenever Update runs.
 * Messages such as save, research, CEO and time away land in the handlers that InitMsg registers.
 * Income is cached for the floor's figures, the factory and the game, so a refresh has to run in
 * that order. Production and collecting are held to the current world's factories; refreshing,
 * saving and time away cover all of them.
 */
#include "economy/FactoryMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "config/Records.h"
#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefWorld.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progression/AchievementMgr.h"
#include "services/SDKBundle.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"

namespace game {
namespace {
std::vector<int32_t> TableWorldIDs() {
    std::vector<int32_t> ids;
    for (const RefWorld* w : Records<RefWorld>()) ids.push_back(w->Index);
    return ids;
}
}  // namespace

SaveKeyGroup& FactoryMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
// Read held to the current world's factories, which the rule cannot know alone.
const SaveKey<> FactoryMgr::CURRENT_FACTORY_ID_KEY{
    Keys(), "CURRENT_FACTORY_ID_KEY",
    [] { return SaveRule::Members(FactoryInfo::TableFactoryIDs()); }};
const SaveKey<> FactoryMgr::CUR_WORLD_ID_KEY{Keys(), "CUR_WORLD_ID_KEY",
                                             [] { return SaveRule::Members(TableWorldIDs()); }};
// TableRounds is also where InitRounds gets m_maxRound, so the saved round and the rounds offered
// share one limit.
const SaveKey<> FactoryMgr::CUR_ROUND_KEY{
    Keys(), "CUR_ROUND_KEY", [] { return SaveRule::Range(0, FactoryMgr::TableRounds().maxRound); }};

FactoryMgr::FactoryMgr() = default;
FactoryMgr::~FactoryMgr() = default;

void FactoryMgr::Init() {
    BoostMul = SDKBundle::GetSpeedBoostMul();
    boostLength = SDKBundle::GetSpeedBoostSeconds();
    m_curFactoryID = LocalSave::GetInt(CURRENT_FACTORY_ID_KEY.Name(), 1);
    m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID_KEY.Name(), 100);
    // A saved world must be a row of the world table, and the factory one of that world's.
    if (LocalSave::HasKey(CUR_WORLD_ID_KEY.Name()) && !RefWorld::cacheMap.Find(m_curWorldID) &&
        RefWorld::cacheMap.Find(100)) {
        SaveBounds::WarnOnce(CUR_WORLD_ID_KEY.Name(),
                             fmt::format("save value {} = {} is no world; read as 100",
                                         CUR_WORLD_ID_KEY.Name(), m_curWorldID));
        m_curWorldID = 100;
    }
    // The second read passes the world's own range as bounds. With nothing saved, or a range whose
    // end is below its start, the first read stands.
    if (const RefWorld* world = RefWorld::cacheMap.Find(m_curWorldID);
        world && LocalSave::HasKey(CURRENT_FACTORY_ID_KEY.Name()) &&
        world->StartFactory <= world->EndFactory)
        m_curFactoryID = SaveBounds::ReadInt(CURRENT_FACTORY_ID_KEY.Name(), 1, world->StartFactory,
                                             world->EndFactory);
    InitRefWorld();
    maxWorldID = 0;
    // The last row's id, not the largest; TableRounds picks the same row, and RoundScale compares
    // with it.
    for (const RefWorld* w : Records<RefWorld>()) maxWorldID = w->Index;
    // Before InitDic: working out a built floor's gain calls RoundScale, which reads m_round,
    // m_roundStep and maxWorldID.
    InitRounds();
    InitDic();
    RefreshProfit();
    // Last, so no handler runs over a half-built factoryDic.
    InitMsg();
}

// Works from the tables alone, so CUR_ROUND_KEY's rule can call it without an instance.
FactoryMgr::RoundLimits FactoryMgr::TableRounds() {
    int lastWorld = 0;
    for (const RefWorld* w : Records<RefWorld>()) lastWorld = w->Index;
    int first = 0, last = 0;
    if (const RefWorld* world = RefWorld::cacheMap.Find(lastWorld))
        for (const RefFloor* f : Records<RefFloor>())
            if (f->Factory >= world->StartFactory && f->Factory <= world->EndFactory) {
                first = first == 0 ? f->FloorID : std::min(first, f->FloorID);
                last = std::max(last, f->FloorID);
            }
    RoundLimits r;
    // Floors 41 to 50 give step 10 and maxRound (280 - 50 - 1) / 10 = 22: round 22 prices the last
    // floor at 10^271, round 23 would reach 10^281. Without floors both stay 0 and no round is
    // offered.
    r.step = last >= first && first > 0 ? last - first + 1 : 0;
    // The dearest price of a round is its last floor's build price, 10^(last + 1) before weights.
    if (r.step > 0 && last + 1 < MAX_ROUND_EXPONENT)
        r.maxRound = (MAX_ROUND_EXPONENT - last - 1) / r.step;
    return r;
}

void FactoryMgr::InitRounds() {
    const RoundLimits limits = TableRounds();
    m_roundStep = limits.step;
    m_maxRound = limits.maxRound;
    m_round = SaveBounds::Read(CUR_ROUND_KEY, 0);
}

double FactoryMgr::RoundScale(int worldID) const {
    if (m_round <= 0 || worldID != maxWorldID) return 1.0;
    // Step 10 in round 2 gives 10^20. The product is taken in double, so it cannot overflow an
    // int.
    return std::pow(10.0, static_cast<double>(m_roundStep) * m_round);
}

void FactoryMgr::InitRefWorld() {
    m_refWorld = RefWorld::GetRef(m_curWorldID);
}

void FactoryMgr::InitDic() {
    factoryDic.clear();
    std::vector<std::pair<int, std::vector<const RefFloor*>>> groups;
    // Rows of one factory need not be adjacent: they are gathered first, then each factory is
    // built once with its full list.
    for (const RefFloor* f : Records<RefFloor>()) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == f->Factory; });
        if (it == groups.end()) {
            groups.emplace_back(f->Factory, std::vector<const RefFloor*>{});
            it = groups.end() - 1;
        }
        it->second.push_back(f);
    }
    for (auto& [id, floors] : groups)
        factoryDic.emplace_back(id, std::make_unique<FactoryInfo>(id, floors));
    RefreshTotalPerSecondIncome();
}

// One list feeds both InitMsg and ClearMsg, so a handler added here is registered and taken off
// alike.
#define FACTORYMGR_HANDLERS(X)                            \
    X(SaveGame, OnSaveGame)                               \
    X(OpenBoost, OnOpenBoost)                             \
    X(CEOUpgrade, OnCEOUpgrade)                           \
    X(ResearchRefresh, OnUpgradeRefresh)                  \
    X(OfflineTimeGain, OnOfflineTimeGain)                 \
    X(OpenAutoCollect, OnOpenAutoCollect)                 \
    X(TrySetTotalSecondIncome, OnTrySetTotalSecondIncome) \
    X(AchievementProfitChange, OnAchievementProfitChange)

void FactoryMgr::InitMsg() {
#define REGISTER_(msg, fn) \
    Send::RegisterMsg(SendType::msg, BroadcastCallBack::Make<&FactoryMgr::fn>(this));
    FACTORYMGR_HANDLERS(REGISTER_)
#undef REGISTER_
}

// The callbacks are bound to this object, so this has to run before the manager is destroyed.
void FactoryMgr::ClearMsg() {
#define UNREGISTER_(msg, fn) \
    Send::UnregisterMsg(SendType::msg, BroadcastCallBack::Make<&FactoryMgr::fn>(this));
    FACTORYMGR_HANDLERS(UNREGISTER_)
#undef UNREGISTER_
}

void FactoryMgr::ShiftStamps(int64_t seconds) {
    for (auto& [id, factory] : factoryDic)
        for (auto& [floorId, floor] : factory->FloorDic()) floor->ShiftStamps(seconds);
}

void FactoryMgr::SetCurFactoryID(int id) {
    m_curFactoryID = id;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY.Name(), id);
    Send::SendMsg(SendType::FactoryChange);
}

// Leaves m_refWorld as it was and sends no message; EnterNextWorld does both.
void FactoryMgr::SetCurWorldID(int id) {
    m_curWorldID = id;
    LocalSave::SetInt(CUR_WORLD_ID_KEY.Name(), id);
}

FactoryInfo* FactoryMgr::GetFactoryInfoFromID(int factoryID) const {
    for (const auto& [id, factory] : factoryDic)
        if (id == factoryID) return factory.get();
    platform::Log::Error(fmt::format("FactoryInfo is null: {}", factoryID));
    return nullptr;
}

// Without a world row every factory counts as current, so production and collecting still run.
bool FactoryMgr::InCurrentWorld(int factoryID) const {
    return !m_refWorld ||
           (factoryID >= m_refWorld->StartFactory && factoryID <= m_refWorld->EndFactory);
}

// Takes the first world that ends at or after the factory, so rows must run in ascending order.
// With worlds ending at 5 and 10, factory 7 belongs to the second, and so does 12, as the last
// world takes whatever lies beyond. An empty table gives 0.
int FactoryMgr::GetWorldID(int factoryID) const {
    int last = 0;
    for (const RefWorld* w : Records<RefWorld>()) {
        if (w->EndFactory >= factoryID) return w->Index;
        last = w->Index;
    }
    return last;
}

// 0 means there is nowhere to go. Going back just needs a lower id within the world; going on also
// needs the factory to exist and the current one to have its first floor built.
int FactoryMgr::GetNextFactoryID(bool isNext) const {
    if (!isNext) {
        const int id = m_curFactoryID - 1;
        const int lowest = m_refWorld ? m_refWorld->StartFactory : 1;
        return id >= lowest ? id : 0;
    }
    const int id = m_curFactoryID + 1;
    const int highest = m_refWorld ? m_refWorld->EndFactory : static_cast<int>(factoryDic.size());
    if (id > highest) return 0;
    // Searched by hand, because GetFactoryInfoFromID logs an error for a missing id.
    bool exists = false;
    for (const auto& [fid, f] : factoryDic) exists = exists || fid == id;
    if (!exists) return 0;
    const FactoryInfo* current = nullptr;
    for (const auto& [fid, f] : factoryDic)
        if (fid == m_curFactoryID) current = f.get();
    return current && current->IsUnlock() ? id : 0;
}

FactoryInfo* FactoryMgr::GetNextFactory(bool isNext) const {
    const int id = GetNextFactoryID(isNext);
    return id == 0 ? nullptr : GetFactoryInfoFromID(id);
}

bool FactoryMgr::IShowPortalworld() const {
    if (!m_refWorld) {
        platform::Log::Error("RefWorld is null!");
        return false;
    }
    return GetNextFactoryID(true) == 0 && m_curFactoryID == m_refWorld->EndFactory && !InPortal &&
           IsCanPortal();
}

bool FactoryMgr::IsCanPortal() const {
    if (!m_refWorld) return false;
    return m_curWorldID < maxWorldID || (m_curWorldID == maxWorldID && m_round < m_maxRound);
}

int FactoryMgr::GetPortalID() const {
    if (!m_refWorld) {
        platform::Log::Error("refWorld is Null");
        return 100;
    }
    return m_refWorld->Index;
}

int FactoryMgr::GetPointCount() const {
    // Both ends count: factories 6 to 10 give 10 + 1 - 6 = 5.
    return m_refWorld ? m_refWorld->EndFactory + 1 - m_refWorld->StartFactory : 0;
}

bool FactoryMgr::IsFactoryInfoComplete(int index) const {
    if (!m_refWorld) return false;
    const int id = m_refWorld->StartFactory + index;
    for (const auto& [fid, f] : factoryDic)
        if (fid == id) return f->IsCompleted();
    platform::Log::Error(fmt::format("factoryInfo is null : {}", id));
    return false;
}

bool FactoryMgr::PortalOpen() {
    return SDKBundle::IsPortalOpen();
}

bool FactoryMgr::IsWorldComplete() const {
    const int n = GetPointCount();
    // Without this, the loop below would pass a world with no factories as complete.
    if (n <= 0) return false;
    for (int i = 0; i < n; ++i)
        if (!IsFactoryInfoComplete(i)) return false;
    return true;
}

void FactoryMgr::OpenPortal() {
    InPortal = true;
    Send::SendMsg(SendType::ShowPortal);
}

void FactoryMgr::LeavePortal() {
    if (!InPortal) return;
    InPortal = false;
    Send::SendMsg(SendType::HidePortal);
}

bool FactoryMgr::EnterPortal() {
    // IsShowPortalButton is false while InPortal is set, so a caller that opened the portal view
    // has to call LeavePortal first.
    if (!IsShowPortalButton() || !IsWorldComplete() || !IsCanPortal()) return false;
    EnterNextWorld();
    return true;
}

void FactoryMgr::EnterNextWorld() {
    if (m_refWorld && m_curWorldID == maxWorldID) {
        if (m_round < m_maxRound) StartNextRound();
        return;
    }
    // World ids must be consecutive. The row is looked up before anything changes, so a missing
    // one leaves the state untouched.
    const RefWorld* next = RefWorld::GetRef(m_curWorldID + 1);
    if (!next) return;  // no next world: nothing to enter
    SetCurWorldID(m_curWorldID + 1);
    m_refWorld = next;
    // Listeners already see the new world here but still the old current factory, so the message
    // carries the new one.
    Send::SendMsg(SendType::WorldChange, {int32_t{m_refWorld->StartFactory}});
    SetCurFactoryID(m_refWorld->StartFactory);
}

// Needs a world row and a round left, which EnterNextWorld checks. Cash in the factories' pools is
// not cleared.
void FactoryMgr::StartNextRound() {
    m_round += 1;
    LocalSave::SetInt(CUR_ROUND_KEY.Name(), m_round);
    for (auto& [id, f] : factoryDic)
        if (InCurrentWorld(id)) f->ResetForRound();
    UpgradeMgr::Instance().ResetWorld(m_curWorldID);
    AchievementMgr::Instance().RestartWorld(m_curWorldID);
    // After the research and achievement calls, so that the floors pick up the multipliers as
    // those calls leave them.
    RefreshProfit();
    Send::SendMsg(SendType::WorldChange, {int32_t{m_refWorld->StartFactory}});
    SetCurFactoryID(m_refWorld->StartFactory);
}

void FactoryMgr::UnlockAll() {
    for (auto& [id, f] : factoryDic) f->UnlockAll();
    Send::SendMsg(SendType::RefreshNewWorld);
}

const RefMap* FactoryMgr::GetMapFromID(int id) const {
    // The lookup logs "error RefMap key:" with the id when there is no row.
    return RefMap::GetRef(id);
}

int FactoryMgr::GetUnlockFloorCount() const {
    const FactoryInfo* f = nullptr;
    for (const auto& [fid, info] : factoryDic)
        if (fid == m_curFactoryID) f = info.get();
    if (!f) return 0;
    int count = 0;
    for (const auto& [id, floor] : f->FloorDic())
        if (floor->State == FloorState::Unlock) ++count;
    return count;
}

bool FactoryMgr::IsLastFloorCanUnlock() const {
    const FactoryInfo* f = GetCurrentFactory();
    if (!f) return false;
    const FloorInfo* next = f->GetLastFloor(false);
    // A timer that is already running has a stamp of 1 or more, so the floor no longer counts.
    return next && next->CanUnlock() && next->UnlockTime() < 1;
}

// Level 7 gives preLv 5, nextLv 10 and returns 2. At level 25 and above no mark is greater, so
// both come out as 25 and the result is 5.
int FactoryMgr::GetStepLv(int lv, int& preLv, int& nextLv) {
    preLv = 0;
    nextLv = 0;
    for (size_t i = 0; i < floorStepList.size(); ++i) {
        nextLv = floorStepList[i];
        if (floorStepList[i] > lv) return static_cast<int>(i);
        preLv = floorStepList[i];
    }
    return static_cast<int>(floorStepList.size());
}

void FactoryMgr::RefreshTotalPerSecondIncome() {
    double sum = 0.0;
    for (const auto& [id, f] : factoryDic) sum += f->FloorsPerSecondIncome;
    FactoriesPerSecondIncome = sum;
}

void FactoryMgr::TotalCollect() {
    for (auto& [id, f] : factoryDic)
        if (InCurrentWorld(id)) f->CollectCoin();
    Send::SendMsg(SendType::FactoryCoinChange, {int32_t{m_curFactoryID}});
}

int FactoryMgr::GetCollectTime() const {
    // With a limit of 600 seconds and 45.5 used, 554 are left. While the collector is off
    // collectTime is 0, so the full length comes back.
    return static_cast<int>(MaxCollectTime() - collectTime);
}
int FactoryMgr::GetBoostTime() const {
    return static_cast<int>(MaxBoostTime() - boostTime);
}

void FactoryMgr::RefreshProfit() {
    auto& upgrades = UpgradeMgr::Instance();
    // Research gives minutes, the timers count seconds: 2 becomes 120. A timer already running is
    // lengthened at once, since its limit is worked out afresh in each update.
    extraAutoTime = upgrades.GetProfit(ProfitType::AutoCollectTime) * 60.f;
    extraBoostTime = upgrades.GetProfit(ProfitType::BoostTime) * 60.f;
    for (auto& [id, f] : factoryDic) f->RefreshProfit();
    RefreshAllIncome();
}

void FactoryMgr::RefreshAllIncome() {
    for (auto& [id, f] : factoryDic) f->RefreshSecondIncome();
    RefreshTotalPerSecondIncome();
}

void FactoryMgr::OpenBoost() {
    // Opening it again during a boost restarts the clock; the time left is not added on.
    boostTime = 0.f;
    BoostOpen = true;
    // After BoostOpen is set, because the floors' income reads the speed multiplier from it.
    RefreshAllIncome();
    Send::SendMsg(SendType::SpeedBoostOpen, {true});
}

void FactoryMgr::OpenAutoCollect() {
    AutoCollect = true;
    collectTime = 0.f;
    lastCollectTime = 0.f;
    TotalCollect();
    Send::SendMsg(SendType::AutoCollectOpen, {true});
}

void FactoryMgr::Update() {
    // Production comes first, so the frame in which the boost runs out is still produced at
    // boosted speed.
    UpdateInfo();
    UpdateBoost();
    UpdateAutoCollect();
}

void FactoryMgr::UpdateInfo() {
    const float m = GetBoostSpeedMul();
    for (auto& [id, f] : factoryDic)
        if (InCurrentWorld(id)) f->Update(m);
}

void FactoryMgr::UpdateBoost() {
    if (!BoostOpen) return;
    boostTime += platform::Time::deltaTime();
    // Boost-time research lengthens the speed boost.
    if (boostTime >= MaxBoostTime()) {
        BoostOpen = false;
        boostTime = 0.f;
        RefreshAllIncome();
        Send::SendMsg(SendType::SpeedBoostOpen, {false});
    }
}

void FactoryMgr::UpdateAutoCollect() {
    if (!AutoCollect) return;
    collectTime += platform::Time::deltaTime();
    // A frame longer than the interval still collects once, which is enough as the pools are
    // emptied.
    if (collectTime - lastCollectTime >= offsetCollectTime) {
        lastCollectTime = collectTime;
        TotalCollect();
    }
    // Auto-collect research lengthens the auto-collector.
    if (collectTime >= MaxCollectTime()) {
        collectTime = 0.f;
        lastCollectTime = 0.f;
        AutoCollect = false;
        Send::SendMsg(SendType::AutoCollectOpen, {false});
    }
}

void FactoryMgr::OnSaveGame(Payload) {
    // Just the cash pools: floors write their levels and timers when these change.
    for (auto& [id, f] : factoryDic) f->SaveData();
}

void FactoryMgr::OnCEOUpgrade(Payload) {
    // Research is not reread here: the floors recalculate from the multipliers they already hold,
    // before the sums are taken.
    for (auto& [id, f] : factoryDic) f->RefreshFloorData();
    RefreshAllIncome();
}

void FactoryMgr::OnOfflineTimeGain(Payload objs) {
    const int64_t t = objs[0].Get<int64_t>();
    for (auto& [id, f] : factoryDic) f->OffTimeGain(t);
}

}  // namespace game
