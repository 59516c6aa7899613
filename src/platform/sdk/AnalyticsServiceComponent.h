#pragma once

#include "platform/scene/Component.h"

namespace platform {

// The analytics service's scene object: writes its buffer on the frame loop, on focus loss,
// on quit and when destroyed.
class AnalyticsServiceComponent : public Component {
public:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

}  // namespace platform
