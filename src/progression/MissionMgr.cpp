/*
 * Keeps the mission slots filled and their progress counted. Init builds the table rows, loads the
 * slots and starts listening for MissionValueAdd. A report first updates a saved counter where its
 * kind has one here, then the slots of that kind, and finally the count of collectable slots
 * behind the tip. CollectMission leads through MissionInfo::CompleteMission back to
 * MissionComplete, which refills slots from the table or with a random mission.
 */
#include "progression/MissionMgr.h"

#include <algorithm>

#include "config/EconomyEnums.h"
#include "config/Records.h"
#include "config/RefMission.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Random.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"

namespace game {

MissionMgr::MissionMgr() = default;
MissionMgr::~MissionMgr() = default;

void MissionMgr::Init() {
    m_missionDataList.clear();
    // The rows come before the slots because a MissionInfo looks up its row through GetMissionData
    // while it is constructed.
    for (const RefMission* r : Records<RefMission>())
        m_missionDataList.push_back(std::make_unique<MissionData>(r));
    m_curMissionList.clear();
    // While slot i is refilled only the slots before it are on offer.
    for (int i = 0; i < maxSelectMission; ++i) {
        auto info = std::make_unique<MissionInfo>(i);
        if (info->TargetValue() == 0) SetMissionInfo(info.get());
        m_curMissionList.push_back(std::move(info));
    }
    RefreshMissionTip();
    InitMsg();
}

void MissionMgr::InitMsg() {
    Send::RegisterMsg(SendType::MissionValueAdd,
                      BroadcastCallBack::Make<&MissionMgr::OnMissionValueAdd>(this));
}

void MissionMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::MissionValueAdd,
                        BroadcastCallBack::Make<&MissionMgr::OnMissionValueAdd>(this));
}

MissionInfo* MissionMgr::GetMissionInfo(int index) const {
    for (const auto& info : m_curMissionList)
        if (info->MissionIndex == index) return info.get();
    return nullptr;
}

MissionData* MissionMgr::GetMissionData(int missionID) const {
    for (const auto& data : m_missionDataList)
        if (data->refMission->MissionId == missionID) return data.get();
    return nullptr;
}

bool MissionMgr::TypeOnOffer(MissionType type) const {
    return std::any_of(m_curMissionList.begin(), m_curMissionList.end(),
                       [type](const auto& info) { return info->Type() == type; });
}

void MissionMgr::SetMissionInfo(MissionInfo* info) {
    // Only the first Idle row is considered; if its kind is on offer it waits for a later refill.
    auto idle = std::find_if(m_missionDataList.begin(), m_missionDataList.end(),
                             [](const auto& d) { return d->State() == MissionState::Idle; });
    // Marking the row as Doing, which is saved, keeps it from being handed to another slot or
    // picked again after a restart.
    if (idle != m_missionDataList.end() && !TypeOnOffer((*idle)->refMission->MissionType)) {
        (*idle)->SetState(MissionState::Doing);
        info->SetData(idle->get());
        return;
    }
    std::vector<MissionType> candidates(randomTypeList.begin(), randomTypeList.end());
    // Without income an Earn or Spend target would come out as 0, which CanComplete rejects and
    // Init reads as an empty slot.
    if (FactoryMgr::Instance().FactoriesPerSecondIncome == 0.0)
        std::erase_if(candidates, [](MissionType t) {
            return t == MissionType::Earn || t == MissionType::Spend;
        });
    std::erase_if(candidates, [this](MissionType t) { return TypeOnOffer(t); });
    // The slot may stay empty: with no income and PlayTime already on offer, nothing is left to
    // draw. MissionComplete tries it again after a collection.
    if (candidates.empty()) return;
    const MissionType type =
        candidates[platform::Random::Range(0, static_cast<int>(candidates.size()))];
    const int k = platform::Random::Range(1, 5);
    GenerateMission(info, type, k);
}

// Earn and Spend ask for (k + 1) times ten minutes of the current income: 10 per second and k = 2
// give 10 x 3 x 10 x 60 = 18000, for 4 diamonds. PlayTime asks for k + 4, so 5 to 8 for k from 1
// to 4.
void MissionMgr::GenerateMission(MissionInfo* info, MissionType type, int k) {
    double target = 0.0;
    if (type == MissionType::Earn || type == MissionType::Spend)
        target = FactoryMgr::Instance().FactoriesPerSecondIncome * (k + 1) * 10.0 * 60.0;
    else
        target = k + 4;
    info->SetData(type, target, k + 2);
}

void MissionMgr::MissionComplete(MissionInfo* info) {
    ++m_collectedCount;
    SetMissionInfo(info);
    // The collection freed a kind, so slots left empty earlier may now find one.
    for (const auto& slot : m_curMissionList)
        if (slot->Type() == MissionType::Null) SetMissionInfo(slot.get());
    // The collected slot no longer counts; a refilled one may already be done.
    RefreshMissionTip();
}

void MissionMgr::RefreshMissionTip() {
    const int n =
        static_cast<int>(std::count_if(m_curMissionList.begin(), m_curMissionList.end(),
                                       [](const auto& info) { return info->CanComplete(); }));
    // Only the number matters: if a slot is collected and its refill is ready at once, the count
    // is unchanged and nothing is sent.
    if (n == m_completeCount) return;
    m_completeCount = n;
    Send::SendMsg(SendType::MissionTip);
}

bool MissionMgr::CollectMission(int index, const glm::vec3& from) {
    MissionInfo* info = GetMissionInfo(index);
    if (!info || !info->CanComplete()) return false;
    // Sent before collecting, because CompleteMission clears the reward and the refill puts in a
    // new one.
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Diamond, from, int32_t{info->Reward()}});
    info->CompleteMission();
    return true;
}

void MissionMgr::OnMissionValueAdd(Payload objs) {
    const auto type = objs[0].Get<MissionType>();
    const double amount = objs[1].Get<double>();
    const int factor = objs[2].Get<int32_t>();
    switch (type) {
        case MissionType::UnlockFactory: {
            const std::string key = MissionInfo::CounterKey(type, 0);
            // Each report counts as one unlock, whatever amount and factor it carries.
            LocalSave::SetBigNumber(key, RoundHalfEven(SaveBounds::ReadMoney(key) + 1));
            break;
        }
        case MissionType::ReachFloor:
        case MissionType::ReachFloorAny: {
            // The counter keeps the highest value reached.
            const std::string key = MissionInfo::CounterKey(type, factor);
            // Reports of 3, 5 and 4 leave a counter that started at 0 at 5.
            if (amount > SaveBounds::ReadMoney(key))
                LocalSave::SetBigNumber(key, RoundHalfEven(amount));
            break;
        }
        default:
            break;
    }
    // The slots come after the counters because table missions read theirs again in AddValue.
    for (const auto& info : m_curMissionList)
        if (info->Type() == type) info->AddValue(amount);
    Send::SendMsg(SendType::MissionValueChange);
    RefreshMissionTip();
}

}  // namespace game
