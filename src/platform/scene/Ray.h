#pragma once

#include <glm/glm.hpp>

namespace platform {

// A half-line from an origin along a unit direction.
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
