#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

namespace platform {

// The scene's sun: light travels along its object's local +Z. The renderer uses the first
// enabled one; without any it lights from the upper left.
class DirectionalLight : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    float intensity = 1.f;

    glm::vec3 direction() const;
    static DirectionalLight* Current();

    // Template fields: color, intensity.
    void ReadFields(const nlohmann::json& fields);
    void OnEnable() override;
    void OnDisable() override;
    ~DirectionalLight() override;
};

// Light that reaches every surface, added to the sun's.
struct AmbientLight {
    static inline Color color{1.f, 1.f, 1.f, 1.f};
    static inline float intensity = 0.4f;
};

}  // namespace platform
