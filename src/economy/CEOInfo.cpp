/*
 * Tracks one CEO's level, its skills and the price of the next level. The level is read from the
 * save on construction and written back by SetLv. Upgrade takes payment unless free, raises the
 * level and broadcasts it, which makes CEOMgr sum the skill additions again.
 */
#include "economy/CEOInfo.h"

#include "config/Records.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "economy/CurrencyMgr.h"
#include "platform/core/Log.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& CEOInfo::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> CEOInfo::CEO_LV_KEY{Keys(), "CEOLv_{}", SaveRule::Range(0, MAX_LV),
                                       [] { return EachRecord(&RefCEO::Index); }};

CEOInfo::CEOInfo(const RefCEO* refCEO) : m_refCEO(refCEO) {
    m_lv = SaveBounds::Read(CEO_LV_KEY, 0, refCEO->Index);
    std::vector<std::string> bad;
    // Keys with no matching skill row are dropped; the pieces collected in bad are logged below.
    for (int key : refCEO->SkillKeys(&bad))
        if (const RefCEOSkill* skill = RefCEOSkill::GetRef(key)) m_skillList.push_back(skill);
    for (const std::string& piece : bad)
        platform::Log::Error("CEO " + std::to_string(refCEO->Index) +
                             " skill key is not a number: " + piece);
}

void CEOInfo::SetLv(int lv) {
    m_lv = lv;
    LocalSave::SetInt(CEO_LV_KEY.Name(m_refCEO->Index), lv);
}

// From level 1 the price is exactly Cost; from level 3 it is Cost + 4.
double CEOInfo::GetCost() const {
    return m_refCEO->Cost + 2.0 * m_lv - 2.0;
}

bool CEOInfo::CanUpgrade() const {
    return GetCost() <= CurrencyMgr::Instance().Diamond();
}

void CEOInfo::Upgrade(bool free) {
    if (!free && !CanUpgrade()) return;
    const double price = GetCost();
    if (!free) {
        auto& currency = CurrencyMgr::Instance();
        currency.SetDiamond(currency.Diamond() - price);
    }
    SetLv(m_lv + 1);
    // Sent after the new level is stored, because CEOMgr reads Lv in response.
    Send::SendMsg(SendType::CEOUpgrade);
}

float CEOInfo::GetSkillAddition(const RefCEOSkill* refSkill) const {
    return refSkill->Add * static_cast<float>(m_lv);
}

std::string CEOInfo::GetName() const {
    return m_refCEO->Name;
}
std::string CEOInfo::GetCEOIcon() const {
    return m_refCEO->Icon;
}

}  // namespace game
