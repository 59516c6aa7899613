// The wall-clock half of TimeMgr: plain functions of the clock, usable by every layer. The
// play-time clock itself (TimeMgr.cpp) builds with the start-up wiring.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/core/WallClock.h"
#include "shell/TimeMgr.h"

namespace game {

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    // Inside the accepted range the conversions below cannot overflow.
    double seconds = platform::WallClock::ClampToSaneRange(platform::WallClock::Now());
    if (HasInstance() && Instance().m_clockLoaded)
        seconds = std::max(seconds, static_cast<double>(Instance().m_latestSeen));
    const double value = bflag ? seconds : seconds * 1000.0;
    return static_cast<int64_t>(std::nearbyint(value));
}

int64_t TimeMgr::WallStamp() {
    const double seconds = platform::WallClock::ClampToSaneRange(platform::WallClock::Now());
    return static_cast<int64_t>(std::nearbyint(seconds));
}

std::string TimeMgr::GetTimeDesc() {
    const std::time_t t =
        static_cast<std::time_t>(platform::WallClock::ClampToSaneRange(platform::WallClock::Now()));
    std::tm local{};
    localtime_r(&t, &local);
    // "en-US" general date and long time: M/d/yyyy h:mm:ss AM
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                       local.tm_hour < 12 ? "AM" : "PM");
}

}  // namespace game
