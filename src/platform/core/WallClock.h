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

private:
    double m_now;
};

}  // namespace platform
