/*
 * Draws a wheel sector by weight, pays it and describes the payment for display. InitDic must fill
 * the sectors and their total weight before a draw. Spin pays at once, and ShowPayout later plays
 * the sound and sends the flying icons from the returned result. The cooldown is separate:
 * NoteSpin starts it and Spin neither starts nor checks it.
 */
#include "progression/SpinMgr.h"

#include <fmt/format.h>

#include <cmath>

#include "config/Records.h"
#include "config/RefSpin.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progression/SpinInfo.h"
#include "services/SDKBundle.h"
#include "shell/GameSound.h"
#include "shell/Send.h"
#include "shell/ToolMgr.h"

namespace game {

SpinMgr::SpinMgr() = default;
SpinMgr::~SpinMgr() = default;

void SpinMgr::InitDic() {
    m_infoList.clear();
    // Reset with the list, so a second call does not count the weights twice.
    totalProbability = 0;
    for (const RefSpin* r : Records<RefSpin>()) {
        m_infoList.push_back(std::make_unique<SpinInfo>(r));
        totalProbability += r->Probability;
    }
}

int SpinMgr::Draw() const {
    return ToolMgr::Instance().RangeWithMax(1, totalProbability);
}

int SpinMgr::GetSpinIndex() const {
    return GetSpinIndex(Draw());
}

int SpinMgr::GetSpinIndex(int r) const {
    int sum = 0;
    for (const auto& info : m_infoList) {
        sum += info->refSpin->Probability;
        // Weights 10, 20 and 70 give r 1 to 10 to the first row, 11 to 30 to the second and 31 to
        // 100 to the third. A row of weight 0 is never picked.
        if (sum >= r) return info->refSpin->Index;
    }
    return 0;
}

SpinInfo* SpinMgr::GetSpinInfo(int index) const {
    for (const auto& info : m_infoList)
        if (info->refSpin->Index == index) return info.get();
    return nullptr;
}

void SpinMgr::NoteSpin() {
    m_lastSpin = platform::Time::time();
}

double SpinMgr::CooldownLeft() const {
    // m_lastSpin starts hugely negative, so there is no wait before the first spin.
    const double left =
        m_lastSpin + static_cast<double>(SDKBundle::GetSpinCooldown()) - platform::Time::time();
    return left > 0.0 ? left : 0.0;
}

std::string SpinMgr::CountdownText(double seconds) {
    // Rounding up keeps the text above 0:00 while time is left: 238.2 becomes 239, shown as 3:59.
    const long long whole = static_cast<long long>(std::ceil(seconds));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

SpinMgr::SpinResult SpinMgr::Spin() {
    return Spin(Draw());
}

SpinMgr::SpinResult SpinMgr::Spin(int r) {
    SpinResult result;
    result.index = GetSpinIndex(r);
    platform::Log::Info("Get Spin: " + std::to_string(result.index));
    SpinInfo* info = GetSpinInfo(result.index);
    // Without a matching sector nothing is paid, and the null info makes ShowPayout do nothing.
    if (!info) return result;
    result.info = info;
    result.value = info->GetRewardValue();
    info->GetReward();
    if (info->Type() == RewardType::Diamond) {
        result.flyType = CurrencyType::Diamond;
        // The icon count drops any fraction of the reward.
        result.flyCount = static_cast<int>(result.value);
    } else {
        result.flyType = CurrencyType::Cash;
        result.flyCount = 20;
    }
    return result;
}

void SpinMgr::ShowPayout(const SpinResult& result, const glm::vec3& from) {
    if (!result.info) return;
    GameSound::Play(GameSound::Reward);
    Send::SendMsg(SendType::ShowFlyCoin, {result.flyType, from, int32_t{result.flyCount}});
}

}  // namespace game
