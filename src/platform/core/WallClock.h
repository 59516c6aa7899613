#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Unix time source. The game reads it through WallClock::Now(); tests and the headless host
// install a FakeClock.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double UnixSeconds() const = 0;

    static const WallClock& Current();
    // Installs a clock; nullptr restores the real one.
    static void Install(std::shared_ptr<WallClock> clock);
    static double Now() { return Current().UnixSeconds(); }

    // The clock readings the game accepts: 2000-01-01 00:00:00 to 9999-12-31 23:59:59 UTC. A
    // clock set outside is refused where it is set; a reading outside is held to the range.
    static constexpr double MIN_SANE_SECONDS = 946'684'800.0;
    static constexpr double MAX_SANE_SECONDS = 253'402'300'799.0;
    static constexpr const char* SANE_RANGE_TEXT =
        "the wall clock takes Unix seconds from 946684800 (2000-01-01) to 253402300799 "
        "(9999-12-31)";
    static bool InSaneRange(double unixSeconds) {
        return unixSeconds >= MIN_SANE_SECONDS && unixSeconds <= MAX_SANE_SECONDS;
    }
    // Not a number reads as the earliest accepted second.
    static double ClampToSaneRange(double unixSeconds) {
        if (!(unixSeconds >= MIN_SANE_SECONDS)) return MIN_SANE_SECONDS;
        return unixSeconds > MAX_SANE_SECONDS ? MAX_SANE_SECONDS : unixSeconds;
    }
};

class RealClock final : public WallClock {
public:
    double UnixSeconds() const override;
};

class FakeClock final : public WallClock {
public:
    explicit FakeClock(double unixSeconds = 1'700'000'000.0) : m_now(unixSeconds) {}
    double UnixSeconds() const override { return m_now; }
    void Set(double unixSeconds) { m_now = unixSeconds; }
    void Advance(double seconds) { m_now += seconds; }
    // Moves the clock unless that leaves the accepted range; false when refused.
    bool TryAdvance(double seconds) {
        if (!InSaneRange(m_now + seconds)) return false;
        m_now += seconds;
        return true;
    }

private:
    double m_now;
};

}  // namespace platform
