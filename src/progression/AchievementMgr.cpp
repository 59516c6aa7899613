#include "progression/AchievementMgr.h"

#include "config/Records.h"
#include "config/RefAchievement.h"
#include "economy/FactoryMgr.h"
#include "progression/AchievementData.h"
#include "progression/AchievementInfo.h"

namespace game {

AchievementMgr::AchievementMgr() = default;
AchievementMgr::~AchievementMgr() = default;

void AchievementMgr::Init() {
    infoDic.clear();
    for (const RefAchievement* r : Records<RefAchievement>()) {
        AchievementInfo* info = GetInfo(r->WorldID);
        if (!info) {
            infoDic.emplace_back(r->WorldID, std::make_unique<AchievementInfo>(r->WorldID));
            info = infoDic.back().second.get();
        }
        info->dataList.push_back(std::make_unique<AchievementData>(info, r));
        if (info->dataList.back()->State() == AchievementState::Complete)
            info->TotalProfit += r->Profit;
    }
    InitMsg();
}

void AchievementMgr::InitMsg() {
    Send::RegisterMsg(SendType::SaveGame,
                      BroadcastCallBack::Make<&AchievementMgr::OnSaveGame>(this));
    Send::RegisterMsg(SendType::WorldChange,
                      BroadcastCallBack::Make<&AchievementMgr::OnWorldChange>(this));
    Send::RegisterMsg(SendType::AddAchievement,
                      BroadcastCallBack::Make<&AchievementMgr::OnAddAchievement>(this));
}

void AchievementMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::SaveGame,
                        BroadcastCallBack::Make<&AchievementMgr::OnSaveGame>(this));
    Send::UnregisterMsg(SendType::WorldChange,
                        BroadcastCallBack::Make<&AchievementMgr::OnWorldChange>(this));
    Send::UnregisterMsg(SendType::AddAchievement,
                        BroadcastCallBack::Make<&AchievementMgr::OnAddAchievement>(this));
}

AchievementInfo* AchievementMgr::GetInfo(int worldID) const {
    for (const auto& [id, info] : infoDic)
        if (id == worldID) return info.get();
    return nullptr;
}

float AchievementMgr::GetProfit(int worldID) const {
    const AchievementInfo* info = GetInfo(worldID);
    return info ? info->TotalProfit : 0.f;
}

std::vector<AchievementData*> AchievementMgr::GetDataList() const {
    const int current = FactoryMgr::Instance().CurWorldID();
    std::vector<AchievementData*> list;
    for (const auto& [id, info] : infoDic) {
        if ((id >= current && id < 103) || id == current)
            for (const auto& d : info->dataList) list.push_back(d.get());
    }
    return list;
}

std::vector<AchievementData*> AchievementMgr::AllData() const {
    std::vector<AchievementData*> list;
    for (const auto& [id, info] : infoDic)
        for (const auto& d : info->dataList) list.push_back(d.get());
    return list;
}

int AchievementMgr::GetCanCompleteCount() const {
    const AchievementInfo* info = GetInfo(FactoryMgr::Instance().CurWorldID());
    if (!info) return 0;
    int count = 0;
    for (const auto& d : info->dataList)
        if (d->CanComplete()) ++count;
    return count;
}

void AchievementMgr::SaveData() const {
    for (const auto& [id, info] : infoDic)
        for (const auto& d : info->dataList) d->SaveData();
}

void AchievementMgr::Skip(int worldID) {
    for (const auto& [id, info] : infoDic) {
        if (id >= worldID) continue;
        for (const auto& d : info->dataList)
            if (d->State() == AchievementState::Doing) d->Skip();
    }
}

void AchievementMgr::RestartWorld(int worldID) {
    AchievementInfo* info = GetInfo(worldID);
    if (!info) return;
    for (const auto& d : info->dataList) d->Restart();
    info->RefreshProfit();
}

void AchievementMgr::OnWorldChange(Payload) {
    Skip(FactoryMgr::Instance().CurWorldID());
}

void AchievementMgr::OnAddAchievement(Payload objs) {
    AchievementInfo* info = GetInfo(FactoryMgr::Instance().CurWorldID());
    if (!info) return;
    const auto type = objs[0].Get<AchievementType>();
    const int productID = objs[1].Get<int32_t>();
    const int value = objs[2].Get<int32_t>();
    for (const auto& d : info->dataList) d->AddValue(type, productID, value);
}

}  // namespace game
