#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/EconomyEnums.h"
#include "shell/Singleton.h"

namespace game {

class SpinInfo;

// The lucky spin's sectors and the weighted draw.
class SpinMgr : public SingletonComponent<SpinMgr> {
public:
    static constexpr std::string_view ClassName = "SpinMgr";

    // What one spin paid.
    struct SpinResult {
        int index = 0;
        const SpinInfo* info = nullptr;
        double value = 0.0;
        CurrencyType flyType = CurrencyType::Cash;
        int flyCount = 0;
    };

    SpinMgr();
    ~SpinMgr() override;

    void Init() { InitDic(); }
    void InitDic();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    // Draws a sector by weight: r uniform from 1 to the total weight.
    int GetSpinIndex() const;
    // The walk for a given draw r: the first row at which the running weight sum reaches r.
    int GetSpinIndex(int r) const;
    SpinInfo* GetSpinInfo(int index) const;
    // A whole spin at once: draw, log and pay (the save commits the pay with the frame, so a
    // game closed while the wheel still turns keeps it). What it paid is shown by ShowPayout.
    SpinResult Spin();
    SpinResult Spin(int r);
    // The pay on screen: the reward sound and the burst (diamonds: the reward as icons;
    // otherwise 20 coins). Pays nothing.
    static void ShowPayout(const SpinResult& result, const glm::vec3& from = glm::vec3(0.f));

    const std::vector<std::unique_ptr<SpinInfo>>& infoList() const { return m_infoList; }
    int totalProbability = 0;

    // The wheel's rest between spins (the publisher settings' spinCooldown; 0, the default, is
    // no limit), counted in game time from the start of the last spin of this run.
    void NoteSpin();
    // Seconds until the wheel may turn again; 0 when it may.
    double CooldownLeft() const;
    // "3:59" for the seconds left, rounded up.
    static std::string CountdownText(double seconds);

private:
    // The draw: uniform from 1 to the total weight.
    int Draw() const;
    std::vector<std::unique_ptr<SpinInfo>> m_infoList;
    double m_lastSpin = -1e300;
};

}  // namespace game
