#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace game {

// A spinning decoration (a wheel, a fan): degrees per second per axis, three times as fast
// while the speed boost runs.
class RotateProxy : public platform::Component {
public:
    glm::vec3 speed{0.f, 0.f, -100.f};
    bool isBoost = false;

    void ReadFields(const nlohmann::json& j);
    void Update() override;
};

}  // namespace game
