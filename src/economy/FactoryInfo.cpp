/*
 * Runs one factory: it builds the floors from their table rows, steps them, and holds the cash
 * they earn until it is collected. Floors pay in through AddCoin, time away through OffTimeGain,
 * and CollectCoin moves the pool to the player's currency; all three end in SetCoin, which rounds
 * and stores the new balance. The balance reaches the save in SaveData alone.
 * FloorsPerSecondIncome is a cached sum, so RefreshSecondIncome has to follow a change to the
 * floors' figures.
 */
#include "economy/FactoryInfo.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <set>

#include "config/Records.h"
#include "config/RefFloor.h"
#include "config/RefWorld.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/ProductInfo.h"
#include "platform/core/Log.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& FactoryInfo::Keys() {
    // Built on the first call, so FACTORY_COIN_KEY, a static that needs the group in its own
    // initializer, finds it ready.
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> FactoryInfo::FACTORY_COIN_KEY{Keys(), "Factory_FACTORY_COIN_KEY{}",
                                                 SaveRule::Money(),
                                                 [] { return EachOf<int>(TableFactoryIDs()); }};

std::vector<int32_t> FactoryInfo::TableFactoryIDs() {
    std::set<int32_t> ids;
    // One world adds at most 10000 ids, so a row with a mistyped end cannot run on; a row whose
    // end is below its start adds none.
    for (const RefWorld* w : Records<RefWorld>())
        for (int f = w->StartFactory; f <= w->EndFactory && f - w->StartFactory < 10000; ++f)
            ids.insert(f);
    // Factories that have floors but lie outside the worlds' ranges count too: FactoryMgr::InitDic
    // builds them, and they save a pool.
    for (const RefFloor* f : Records<RefFloor>()) ids.insert(f->Factory);
    return {ids.begin(), ids.end()};
}

FactoryInfo::FactoryInfo(int factoryID, const std::vector<const RefFloor*>& refFloorList)
    : FactoryID(factoryID) {
    m_coin = SaveBounds::ReadMoney(FACTORY_COIN_KEY.Name(FactoryID));
    InitFloorInfoDic(refFloorList);
    RefreshSecondIncome();
}

// Defined here, where FloorInfo and ProductInfo are complete types: unique_ptr must see them whole
// to delete them.
FactoryInfo::~FactoryInfo() = default;

void FactoryInfo::InitFloorInfoDic(const std::vector<const RefFloor*>& refFloorList) {
    for (const RefFloor* ref : refFloorList) {
        // The first row wins. A second floor with the same id would share its save entries.
        if (GetFloorInfoFromID(ref->FloorID)) {
            platform::Log::Error(
                fmt::format("floor {} listed twice for factory {}", ref->FloorID, FactoryID));
            continue;
        }
        floorDic.emplace_back(ref->FloorID, std::make_unique<FloorInfo>(this, ref));
    }
}

void FactoryInfo::SetCoin(double value) {
    if (!std::isfinite(value))  // the key is built only then: payments run every frame
        value = SaveBounds::SaturateMoney(FACTORY_COIN_KEY.Name(FactoryID), value, m_coin);
    m_coin = RoundHalfEven(value);
    if (IsCurrentChooseFactory()) Send::SendMsg(SendType::FactoryCoinChange, {int32_t{FactoryID}});
}

void FactoryInfo::SaveData() {
    LocalSave::SetBigNumber(FACTORY_COIN_KEY.Name(FactoryID), m_coin);
}

void FactoryInfo::Update(float speedMul) {
    for (auto& [id, floor] : floorDic) floor->Update(speedMul);
}

FloorInfo* FactoryInfo::GetFloorInfoFromID(int floorID) const {
    for (const auto& [id, floor] : floorDic)
        if (id == floorID) return floor.get();
    return nullptr;
}

// Rereads research and achievements, then recalculates; RefreshFloorData just recalculates.
// Neither updates FloorsPerSecondIncome, which callers refresh afterwards.
void FactoryInfo::RefreshProfit() {
    for (auto& [id, floor] : floorDic) floor->RefreshProfit();
}

void FactoryInfo::RefreshFloorData() {
    for (auto& [id, floor] : floorDic) floor->RefreshData();
}

void FactoryInfo::RefreshSecondIncome() {
    double sum = 0.0;
    for (const auto& [id, floor] : floorDic)
        if (floor->Level() > 0) sum += floor->GetPerSecondIncome();
    FloorsPerSecondIncome = sum;
}

double FactoryInfo::BaseSecondIncome() const {
    double sum = 0.0;
    for (const auto& [id, floor] : floorDic)
        if (floor->Level() > 0) sum += floor->GetBaseSecondIncome();
    return sum;
}

bool FactoryInfo::IsCurrentChooseFactory() const {
    return FactoryMgr::Instance().IsCurrentChooseFactory(FactoryID);
}

void FactoryInfo::CollectCoin() {
    CurrencyMgr::Instance().AddCoin(m_coin);
    SetCoin(0.0);
}

void FactoryInfo::AddCoin(double gain) {
    // With 100 in the pool, a multiplier of 2 and a gain of 30, the pool becomes 160.
    SetCoin(m_coin + BoostMgr::Instance().GetTotalMul() * gain);
}

ProductInfo* FactoryInfo::GetProductInfo() {
    // A free product is reused before a new one is made. Pointers handed out stay valid as the
    // pool grows, since it holds unique_ptrs.
    for (auto& p : totalProductList)
        if (p->State == ItemState::None) return p.get();
    totalProductList.push_back(std::make_unique<ProductInfo>("Product_" + std::to_string(m_sid)));
    // Wraps to 0, as incrementing the largest int would overflow.
    m_sid = m_sid == std::numeric_limits<int>::max() ? 0 : m_sid + 1;
    return totalProductList.back().get();
}

// With floors 1 and 2 unlocked and 3 and 4 not, true gives floor 2 and false gives floor 3, the
// next to build. Null if there is no such floor.
FloorInfo* FactoryInfo::GetLastFloor(bool isUnlock) const {
    FloorInfo* last = nullptr;
    for (const auto& [id, floor] : floorDic) {
        if (isUnlock) {
            if (floor->State == FloorState::Unlock) last = floor.get();
        } else if (floor->State != FloorState::Unlock) {
            return floor.get();
        }
    }
    return last;
}

void FactoryInfo::OffTimeGain(int64_t offTime) {
    // The speed boost's timer runs only while the game does: left running, it is still there on
    // the return with its minutes intact, so time away is paid without it.
    const double income = BaseSecondIncome();
    if (offTime <= 0 || income <= 0.0) return;
    auto& offline = OfflineMgr::Instance();
    // The stretches already carry the boosts that ran while away: not multiplied a second time.
    SetCoin(m_coin + offline.CountBoostReward(income, offTime) * offline.GetOffTimeRewardMul());
}

bool FactoryInfo::IsUnlock() const {
    if (floorDic.empty()) {
        platform::Log::Error("floorDic count is Error!");
        return false;
    }
    return floorDic.front().second->Level() > 0;
}

// Built is enough, at level 1 or above; a factory without floors also counts as completed.
bool FactoryInfo::IsCompleted() const {
    for (const auto& [id, floor] : floorDic)
        if (floor->Level() <= 0) return false;
    return true;
}

void FactoryInfo::UnlockAll() {
    for (auto& [id, floor] : floorDic)
        if (floor->Level() <= 0) floor->UpgradeSuccess();
    Send::SendMsg(SendType::UnlockAllView);
}

void FactoryInfo::ResetForRound() {
    for (auto& [id, floor] : floorDic) floor->ResetForRound();
    RefreshSecondIncome();
}

int FactoryInfo::GetCanUpgradeCount() const {
    int count = 0;
    for (const auto& [id, floor] : floorDic)
        if (!floor->IsMax() && (floor->CanUnlock() || floor->CanUpgrade())) ++count;
    return count;
}

}  // namespace game
