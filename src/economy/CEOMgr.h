#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "config/EconomyEnums.h"
#include "shell/SaveKey.h"
#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class CEOInfo;

// CEOs, hiring, and the summed addition of each skill kind.
class CEOMgr : public Singleton<CEOMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Paid hires so far: each takes a CEO not hired yet, so at most one per CEO row.
    static const SaveKey<> HIRE_CEO_COUNT_KEY;

    CEOMgr();
    ~CEOMgr() override;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void InitList();

    int HireCount() const { return m_hireCount; }
    void SetHireCount(int count);

    void CEOUpgrade(Payload objs);
    void RefreshAddition();
    float GetTypeAddition(CEOSkillType skillType) const;
    double GetHireCost(int buidingID) const;
    bool CanHire(int buidingID) const;
    bool HasCEOLock() const;
    void RandomHire(bool fix);
    void HireCEO(CEOInfo* ceoInfo);
    CEOInfo* GetInfo(int index) const;
    bool CanUnlockOrUpgrade() const;
    const std::vector<std::unique_ptr<CEOInfo>>& infoList() const { return m_infoList; }

private:
    int m_hireCount = 0;
    std::vector<std::unique_ptr<CEOInfo>> m_infoList;
    std::vector<std::pair<CEOSkillType, float>> additionDic;
};

}  // namespace game
