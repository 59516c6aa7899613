#include "economy/CEOInfo.h"

#include <charconv>

#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "economy/CurrencyMgr.h"
#include "platform/Log.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"

namespace game {

CEOInfo::CEOInfo(const RefCEO* refCEO) : m_refCEO(refCEO) {
    m_lv = LocalSave::GetInt(std::string(CEO_LV_KEY) + std::to_string(refCEO->Index), 0);
    std::string_view skills = refCEO->Skills;
    while (!skills.empty()) {
        const size_t comma = skills.find(',');
        std::string_view part = skills.substr(0, comma);
        skills = comma == std::string_view::npos ? std::string_view{} : skills.substr(comma + 1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        int key = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), key);
        if (ec != std::errc() || end != part.data() + part.size()) {
            platform::Log::Error("CEO " + std::to_string(refCEO->Index) +
                                 " skill key is not a number: " + std::string(part));
            continue;
        }
        if (const RefCEOSkill* skill = RefCEOSkill::GetRef(key)) m_skillList.push_back(skill);
    }
}

void CEOInfo::SetLv(int lv) {
    m_lv = lv;
    LocalSave::SetInt(std::string(CEO_LV_KEY) + std::to_string(m_refCEO->Index), lv);
}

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
