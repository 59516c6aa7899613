#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/Singleton.h"

namespace game {

// Counts minutes played while the factories earn, and is the one source of wall-clock stamps.
class TimeMgr : public Singleton<TimeMgr> {
public:
    static constexpr std::string_view COUNT_MINUTE_KEY = "CountMinute";
    static constexpr std::string_view COUNT_DAY_KEY = "CountDay";

    void Init();
    void Clear() {}
    void Update();
    void LogEvent();

    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int minutes);
    int CountDay() const { return m_countDay; }
    void SetCountDay(int days);

    // Seconds (bflag true) or milliseconds since 1970-01-01 UTC, rounded half to even.
    static int64_t GetTimeStamp(bool bflag);
    static std::string GetTimeDesc();

    float countTime = 0.f;

private:
    int m_countMinute = 0;
    int m_countDay = 0;
};

}  // namespace game
