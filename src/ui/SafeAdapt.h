#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/scene/Component.h"

namespace game {

// Moves a top-of-screen element clear of a notch on older phones with tall screens.
class SafeAdapt : public platform::Component {
public:
    SafeAdapt() { SetWantsUpdate(false); }
    enum class Device : int { Phone = 0, PhoneX = 1, Ipad = 2 };

    static inline int _sdkVersion = -1;
    Device device = Device::Phone;
    float AdaptMoveY = -88.f;

    // The API level from an operating-system description: the three characters after the
    // first "-" as a number (blanks ignored); 28 when none can be read (elements stay put).
    static int ParseSdkVersion(std::string_view description);
    static Device Classify(int width, int height);

    void Awake() override;
    void ReadFields(const nlohmann::json& j);
};

}  // namespace game
