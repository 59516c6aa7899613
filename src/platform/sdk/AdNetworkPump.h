#pragma once

#include "platform/scene/Component.h"

namespace platform {

// Delivers the local ad network's events once per frame, on the main thread.
class AdNetworkPump : public Component {
public:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace platform
