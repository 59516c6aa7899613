/*
 * Keeps one process-wide haptics back end behind a function-local slot, created as a LogHaptics on
 * first use, so Current() can dereference it without a check.
 */
#include "platform/sdk/Haptics.h"

#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::shared_ptr<Haptics>& Slot() {
    static std::shared_ptr<Haptics> haptics = std::make_shared<LogHaptics>();
    return haptics;
}
}  // namespace

std::string_view HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::RigidImpact:
            return "RigidImpact";
        case HapticPattern::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

Haptics& Haptics::Current() {
    return *Slot();
}

void Haptics::Install(std::shared_ptr<Haptics> haptics) {
    // The slot gives up its share of the previous back end here, so a reference kept from
    // Current() dangles if nobody else owns that object.
    Slot() = haptics ? std::move(haptics) : std::make_shared<LogHaptics>();
}

void LogHaptics::Play(HapticPattern pattern) {
    m_played.push_back(pattern);
    Log::Info("Haptics: " + std::string(HapticPatternName(pattern)));
}

}  // namespace platform
