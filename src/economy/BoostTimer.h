#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "shell/SaveKey.h"

namespace game {

// The wall-clock timer of one boost kind: running while now < TotalTime.
class BoostTimer {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each boost type's end and last moments, by the type's name.
    static const SaveKey<BoostType> TOTAL_TIME_KEY;
    static const SaveKey<BoostType> LAST_TIME_KEY;

    explicit BoostTimer(BoostType type);

    int64_t TotalTime() const { return m_totalTime; }
    void SetTotalTime(int64_t t);
    int64_t LastTime() const { return m_lastTime; }
    void SetLastTime(int64_t t);

    void Update();
    void AddTime(int64_t addTime);
    void CountTime();
    void QuitGame();
    // The clock went back: both moments move back with it.
    void ShiftStamps(int64_t seconds);
    int64_t GetChange() const;

    const BoostType type;
    std::string iconStr;
    int64_t OffestTime = 0;
    float multiple = 1.f;
    float curTime = 0.f;
    float refreshTime = 1.f;
    bool inUse = false;

private:
    int64_t m_totalTime = 0;
    int64_t m_lastTime = 0;
};

}  // namespace game
