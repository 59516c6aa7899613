#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The shapes that templates build models from.
enum class PrimitiveType { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Plane };

const char* PrimitiveTypeName(PrimitiveType type);
// Accepts the template names ("box", "roundedBox", ...; case-insensitive).
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name);

// What a primitive mesh is built from. Sizes are the full extents along X, Y and Z, centred on
// the object's origin (a plane lies in XZ facing +Y).
struct PrimitiveDesc {
    PrimitiveType type = PrimitiveType::Box;
    glm::vec3 size{1.f};
    int segments = 16;    // around round shapes; rounded box: steps per rounded edge
    float radius = 0.1f;  // rounded box corner radius
    bool operator==(const PrimitiveDesc&) const = default;
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles with outward, counter-clockwise front faces (right-handed) and one normal per face:
// the flat-shaded low-poly look.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

// Segments are clamped to 3..128 (rounded box steps to 1..32); sizes to >= 0.
Mesh BuildPrimitive(const PrimitiveDesc& desc);

}  // namespace platform
