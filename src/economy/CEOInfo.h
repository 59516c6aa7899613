#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/SaveKey.h"

namespace game {

class RefCEO;
class RefCEOSkill;

// One CEO: level 0 until hired, 1 to 5 after; its skills in the order of its row.
class CEOInfo {
public:
    static constexpr int MAX_LV = 5;
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each CEO's level, by the CEO's index.
    static const SaveKey<int> CEO_LV_KEY;

    explicit CEOInfo(const RefCEO* refCEO);

    int Lv() const { return m_lv; }
    void SetLv(int lv);
    const RefCEO* refCEO() const { return m_refCEO; }
    const std::vector<const RefCEOSkill*>& skillList() const { return m_skillList; }

    double GetCost() const;
    bool CanUpgrade() const;
    bool IsMax() const { return m_lv > MAX_LV - 1; }
    void Upgrade(bool free);
    float GetSkillAddition(const RefCEOSkill* refSkill) const;
    std::string GetName() const;
    std::string GetCEOIcon() const;

private:
    const RefCEO* m_refCEO;
    int m_lv = 0;
    std::vector<const RefCEOSkill*> m_skillList;
};

}  // namespace game
