#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// The device's haptic feedback patterns.
enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

std::string_view HapticPatternName(HapticPattern pattern);

// Device vibration.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPattern pattern) = 0;

    static Haptics& Current();
    // nullptr installs a fresh logging stand-in.
    static void Install(std::shared_ptr<Haptics> haptics);
};

// Headless stand-in: logs each pattern as an info line ("Haptics: LightImpact") and records it.
class LogHaptics final : public Haptics {
public:
    void Play(HapticPattern pattern) override;
    const std::vector<HapticPattern>& played() const { return m_played; }

private:
    std::vector<HapticPattern> m_played;
};

}  // namespace platform
