#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "ui/WindowTypes.h"

namespace game {

// Settings of one window template, authored and never changed at run time.
class WindowInfo : public platform::Component {
public:
    WindowInfo() { SetWantsUpdate(false); }
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    glm::vec3 defaultPos{0.f};
    glm::vec3 openPos{0.f};
    int group = 0;

    void ReadFields(const nlohmann::json& j);
};

}  // namespace game
