#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

// An axis-aligned box in its object's local space (centre and full size), hit by ray casts
// while enabled and active in the hierarchy. Its object's tag is what a hit reports.
class BoxCollider : public Component {
public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    // Template fields: center, size (arrays of three numbers).
    void ReadFields(const nlohmann::json& j);

    void OnEnable() override;
    void OnDisable() override;
    ~BoxCollider() override;

    static const std::vector<BoxCollider*>& all() { return Registry(); }

private:
    static std::vector<BoxCollider*>& Registry();
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.f};
    float distance = 0.f;
};

class Physics {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
    // The nearest collider the ray (unit direction) meets within maxDistance, on one of the
    // layers of the mask. A ray starting inside a box hits it at distance 0.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                        int layerMask = kDefaultRaycastLayers);
};

}  // namespace platform
