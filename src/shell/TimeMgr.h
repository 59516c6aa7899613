#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

// Counts minutes played while the factories earn, and is the one source of wall-clock stamps.
class TimeMgr : public Singleton<TimeMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> COUNT_MINUTE_KEY;
    static const SaveKey<> COUNT_DAY_KEY;

    void Init();
    void Clear() {}
    void Update();
    void LogEvent();

    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int minutes);
    int CountDay() const { return m_countDay; }
    void SetCountDay(int days);

    // Seconds (bflag true) or milliseconds since 1970-01-01 UTC, rounded half to even. The
    // reading is held to the clock's accepted range and, once the clock rule is loaded, never
    // lies before the latest second seen.
    static int64_t GetTimeStamp(bool bflag);
    // The wall clock in whole seconds, held to the accepted range, without the clock rule.
    static int64_t WallStamp();

    // The clock rule. The latest wall second seen is kept in the save; when the clock reads
    // behind it, no time passes for the game, and at the next check every stamp of the game is
    // moved back by the difference, so each timer resumes where it stood. Forward jumps count.
    static const SaveKey<> LAST_SEEN_TIME_KEY;
    // Loads the latest second seen; start-up calls it before any model reads a stamp.
    void InitClock();
    // Once a frame, before the models run: follows the clock forward, or moves the stamps back.
    void CheckClock();
    int64_t LatestSeen() const { return m_latestSeen; }
    static std::string GetTimeDesc();

    float countTime = 0.f;

private:
    // Moves every stamp the game keeps back by `seconds` (the wiring: floors, boosts, offline).
    static void ShiftStamps(int64_t seconds);

    int m_countMinute = 0;
    int m_countDay = 0;
    bool m_clockLoaded = false;
    int64_t m_latestSeen = 0;
};

}  // namespace game
