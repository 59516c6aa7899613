/*
 * Owns the CEO list, sells hires for diamonds and keeps the summed bonus of each skill kind. A
 * hire, random or chosen, ends in CEOInfo::Upgrade, whose message comes back to CEOUpgrade and
 * rebuilds the sums, so InitMsg must have run for them to follow level changes. The number of paid
 * random hires is saved and sets the next random price.
 */
#include "economy/CEOMgr.h"

#include <algorithm>

#include "config/Records.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "economy/CEOInfo.h"
#include "economy/CurrencyMgr.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/ToolMgr.h"

namespace game {

SaveKeyGroup& CEOMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
// The range is a function rather than a fixed value, because the number of CEO rows is known only
// once the table is loaded.
const SaveKey<> CEOMgr::HIRE_CEO_COUNT_KEY{
    Keys(), "HireCEOCount",
    [] { return SaveRule::Range(0, static_cast<int64_t>(RefCEO::cacheMap.size())); }};

CEOMgr::CEOMgr() = default;
CEOMgr::~CEOMgr() = default;

void CEOMgr::Init() {
    m_hireCount = SaveBounds::Read(HIRE_CEO_COUNT_KEY, 0);
    InitList();
    InitMsg();
}

void CEOMgr::InitMsg() {
    Send::RegisterMsg(SendType::CEOUpgrade, BroadcastCallBack::Make<&CEOMgr::CEOUpgrade>(this));
}

void CEOMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::CEOUpgrade, BroadcastCallBack::Make<&CEOMgr::CEOUpgrade>(this));
}

void CEOMgr::InitList() {
    m_infoList.clear();
    for (const RefCEO* r : Records<RefCEO>()) m_infoList.push_back(std::make_unique<CEOInfo>(r));
    // Messages cover later level changes; the levels restored from the save are summed here.
    RefreshAddition();
}

void CEOMgr::SetHireCount(int count) {
    m_hireCount = count;
    LocalSave::SetInt(HIRE_CEO_COUNT_KEY.Name(), count);
}

void CEOMgr::CEOUpgrade(Payload) {
    RefreshAddition();
}

void CEOMgr::RefreshAddition() {
    // Zeroed and summed afresh, so repeated calls do not accumulate. Adds of 0.1 at level 3 and
    // 0.2 at level 1 give 0.5 for a shared kind.
    for (auto& [type, value] : additionDic) value = 0.f;
    for (const auto& info : m_infoList) {
        for (const RefCEOSkill* skill : info->skillList()) {
            auto it = std::find_if(additionDic.begin(), additionDic.end(),
                                   [&](const auto& e) { return e.first == skill->CEOSkillType; });
            if (it == additionDic.end()) {
                additionDic.emplace_back(skill->CEOSkillType, 0.f);
                it = additionDic.end() - 1;
            }
            it->second += skill->Add * static_cast<float>(info->Lv());
        }
    }
}

float CEOMgr::GetTypeAddition(CEOSkillType skillType) const {
    for (const auto& [type, value] : additionDic)
        if (type == skillType) return value;
    return 0.f;
}

double CEOMgr::GetHireCost(int buidingID) const {
    // A building ID of 3 costs 60. ID 0 selects the random price, 20 per earlier paid hire: the
    // first is free and the third costs 40.
    return 20.0 * (buidingID != 0 ? buidingID : m_hireCount);
}

bool CEOMgr::CanHire(int buidingID) const {
    return GetHireCost(buidingID) <= CurrencyMgr::Instance().Diamond();
}

bool CEOMgr::HasCEOLock() const {
    return std::any_of(m_infoList.begin(), m_infoList.end(),
                       [](const auto& i) { return i->Lv() < 1; });
}

void CEOMgr::RandomHire(bool fix) {
    if (!CanHire(0) && !fix) return;
    std::vector<CEOInfo*> candidates;
    int total = 0;
    for (const auto& info : m_infoList) {
        if (info->Lv() < 1) {
            candidates.push_back(info.get());
            total += info->refCEO()->Probability;
        }
    }
    if (candidates.empty()) return;
    if (!fix) {
        auto& currency = CurrencyMgr::Instance();
        // Charged with the count before it rises, the same price CanHire(0) checked.
        currency.SetDiamond(currency.Diamond() - 20.0 * m_hireCount);
        SetHireCount(m_hireCount + 1);
    }
    CEOInfo* chosen = nullptr;
    if (m_hireCount == 1) {
        chosen = m_infoList.front().get();
    } else {
        // Weighted draw: with weights 10, 30 and 60 the running sums are 10, 40 and 100, so r = 35
        // picks the second candidate.
        const int r = ToolMgr::Instance().RangeWithMax(1, total);
        int sum = 0;
        for (CEOInfo* c : candidates) {
            sum += c->refCEO()->Probability;
            if (sum >= r) {
                chosen = c;
                break;
            }
        }
        if (!chosen) chosen = candidates.back();  // weights of 0 everywhere
    }
    chosen->Upgrade(true);
}

void CEOMgr::HireCEO(CEOInfo* ceoInfo) {
    if (!ceoInfo) return;
    auto& currency = CurrencyMgr::Instance();
    // Leaves the paid-hire count alone, so the next random price does not rise.
    currency.SetDiamond(currency.Diamond() - GetHireCost(ceoInfo->refCEO()->BuildingID));
    ceoInfo->Upgrade(true);
}

CEOInfo* CEOMgr::GetInfo(int index) const {
    for (const auto& info : m_infoList)
        if (info->refCEO()->Index == index) return info.get();
    return nullptr;
}

bool CEOMgr::CanUnlockOrUpgrade() const {
    for (const auto& info : m_infoList) {
        // Below level 1 the CEO is judged by its hire price, otherwise by its upgrade price.
        if (info->Lv() < 1 ? CanHire(info->refCEO()->BuildingID) : info->CanUpgrade()) return true;
    }
    return false;
}

}  // namespace game
