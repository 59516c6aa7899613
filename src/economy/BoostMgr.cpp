/*
 * Runs the boost economy: item stocks, one timer per boost kind, the combined multiplier and the
 * periodic flying reward. Added time passes to the matching timer, which calls back SetTotalMul
 * when it starts or ends, and a changed total is broadcast. Update drives both the timers and the
 * flyer countdown. Init must run before use, since it builds the lists and registers the handlers;
 * ClearMsg undoes the registration.
 */
#include "economy/BoostMgr.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/Records.h"
#include "config/RefBoost.h"
#include "economy/BoostInfo.h"
#include "economy/BoostTimer.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "services/SDKBundle.h"
#include "shell/TimeMgr.h"

namespace game {

// Defined here, where BoostInfo and BoostTimer are complete, because the unique_ptr lists must be
// able to delete them.
BoostMgr::BoostMgr() = default;
BoostMgr::~BoostMgr() = default;

void BoostMgr::Init() {
    InitList();
    // Timers restored as running set only their own flag while being built, so the total is summed
    // once the list is complete.
    SetTotalMul();
    InitMsg();
}

void BoostMgr::InitList() {
    m_infoList.clear();
    m_timerList.clear();
    for (const RefBoost* r : Records<RefBoost>())
        m_infoList.push_back(std::make_unique<BoostInfo>(r));
    for (const auto& entry : EnumEntriesOf(BoostType{}))
        m_timerList.push_back(std::make_unique<BoostTimer>(entry.value));
}

void BoostMgr::InitMsg() {
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Make<&BoostMgr::OnSaveGame>(this));
    Send::RegisterMsg(SendType::HideFlyReward,
                      BroadcastCallBack::Make<&BoostMgr::OnHideFlyReward>(this));
}

void BoostMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::SaveGame, BroadcastCallBack::Make<&BoostMgr::OnSaveGame>(this));
    Send::UnregisterMsg(SendType::HideFlyReward,
                        BroadcastCallBack::Make<&BoostMgr::OnHideFlyReward>(this));
}

void BoostMgr::Update() {
    for (auto& t : m_timerList) t->Update();
    UpdateFlyTime();
}

void BoostMgr::UpdateFlyTime() {
    // The countdown stands still while a flyer is out; as it was reset to 0, hiding the flyer
    // starts a full interval.
    if (IsShowFly) return;
    curShowFlyTime += platform::Time::deltaTime();
    if (curShowFlyTime >= SDKBundle::GetFlyRewardInterval()) {
        curShowFlyTime = 0.f;
        // Nothing to offer yet: the next flyer comes an interval later.
        m_flyOffer = DrawFlyOffer();
        if (!m_flyOffer) return;
        IsShowFly = true;
        Send::SendMsg(SendType::ShowFlyReward);
    }
}

std::optional<FlyOffer> BoostMgr::DrawFlyOffer() {
    const auto& mgr = FactoryMgr::Instance();
    if (mgr.FactoriesPerSecondIncome <= 0.0) return std::nullopt;
    FlyRewardType candidates[3];
    int n = 0;
    candidates[n++] = FlyRewardType::Coin;
    if (!mgr.BoostOpen) candidates[n++] = FlyRewardType::Boost;
    if (!mgr.AutoCollect) candidates[n++] = FlyRewardType::AutoCollect;
    FlyOffer offer;
    // Coin is listed unconditionally, so n is at least 1; with a boost open and auto-collect off,
    // n is 2 and the draw is between Coin and AutoCollect.
    offer.type = candidates[platform::Random::Range(0, n)];
    if (offer.type == FlyRewardType::Coin) offer.coinReward = FlyCoinReward();
    return offer;
}

double BoostMgr::FlyCoinReward() {
    return FactoryMgr::Instance().FactoriesPerSecondIncome * 300.0;
}

void BoostMgr::SetTotalMul() {
    float sum = 0.f;
    for (const auto& t : m_timerList)
        if (t->inUse) sum += t->multiple;
    // Running multiples add up: 2 and 3 give 5. With none running, the sum 0 becomes the neutral
    // 1.
    if (sum == 0.f) sum = 1.f;
    if (sum != TotalMul) {
        TotalMul = sum;
        Send::SendMsg(SendType::TotalBoostMulChange);
    }
}

void BoostMgr::AddBoost(int index, bool use, bool /*showTip*/) {
    BoostInfo* info = GetInfo(index);
    if (!info) return;
    // The item enters the stock even when used at once, so that case saves and announces the count
    // twice.
    info->SetBoostBackpack(info->BoostBackpack() + 1);
    if (!use) return;
    if (info->BoostBackpack() > 0) {
        info->SetBoostBackpack(info->BoostBackpack() - 1);
        AddTime(info->refBoost->BoostType, info->refBoost->Time);
    } else {
        platform::Log::Info("Not much boost_" + std::to_string(index));
    }
}

void BoostMgr::AddTime(BoostType type, int64_t time) {
    if (BoostTimer* t = GetTimer(type)) t->AddTime(time);
}

BoostInfo* BoostMgr::GetInfo(int index) const {
    for (const auto& i : m_infoList)
        if (i->index == index) return i.get();
    return nullptr;
}

BoostTimer* BoostMgr::GetTimer(BoostType type) const {
    for (const auto& t : m_timerList)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<std::pair<float, int64_t>> BoostMgr::GetUseTimeDic() const {
    std::vector<std::pair<float, int64_t>> dic;
    for (const auto& t : m_timerList) {
        if (t->GetChange() < 1) continue;
        const bool taken = std::any_of(dic.begin(), dic.end(),
                                       [&](const auto& e) { return e.first == t->multiple; });
        // The multiple acts as the key, so the first timer in list order keeps it.
        if (taken) {
            platform::Log::Error(fmt::format("two boost kinds share the multiple {}", t->multiple));
            continue;
        }
        // An end of 1000 and a last stamp of 940 give 60, whatever the time is now.
        dic.emplace_back(t->multiple, t->TotalTime() - t->LastTime());
    }
    std::stable_sort(dic.begin(), dic.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return dic;
}

std::optional<std::string> BoostMgr::GetBoostMulDes() const {
    if (TotalMul > 1.f) return "x" + fmt::format("{}", TotalMul);
    return std::nullopt;
}

void BoostMgr::QuitGame() {
    for (auto& t : m_timerList) t->QuitGame();
}

void BoostMgr::ShiftStamps(int64_t seconds) {
    for (auto& t : m_timerList) t->ShiftStamps(seconds);
}

void BoostMgr::OnSaveGame(Payload) {
    // Saving stamps every timer just as quitting does, so GetUseTimeDic can measure from the
    // latest of either.
    QuitGame();
}

}  // namespace game
