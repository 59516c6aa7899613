/*
 * Gives access to the current wall clock, a RealClock until another is installed; installing null
 * puts a fresh RealClock back.
 */
#include "platform/core/WallClock.h"

#include <chrono>

namespace platform {
namespace {
std::shared_ptr<WallClock>& Slot() {
    static std::shared_ptr<WallClock> clock = std::make_shared<RealClock>();
    return clock;
}
}  // namespace

double RealClock::UnixSeconds() const {
    using namespace std::chrono;
    // Counting in double keeps the fraction of a second.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

const WallClock& WallClock::Current() {
    return *Slot();
}

void WallClock::Install(std::shared_ptr<WallClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

}  // namespace platform
