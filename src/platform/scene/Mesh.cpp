/*
 * Builds the triangle meshes of the primitive shapes. BuildPrimitive picks the shape, helpers
 * append shared points and indices to a Builder, and Flatten turns these into a Mesh whose
 * triangles each own three vertices and a face normal. Helpers may emit triangles without area, at
 * poles or for zero sizes, because Flatten drops them. The normal comes from the winding, so the
 * corner order in a helper decides both which side is the front and how it is lit.
 */
#include "platform/scene/Mesh.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

// Read in both directions by the two name functions. A new PrimitiveType needs an entry here and a
// larger array size; without one its name comes out as "box".
constexpr std::array<std::pair<PrimitiveType, const char*>, 7> kNames{{
    {PrimitiveType::Box, "box"},
    {PrimitiveType::RoundedBox, "roundedBox"},
    {PrimitiveType::Cylinder, "cylinder"},
    {PrimitiveType::Cone, "cone"},
    {PrimitiveType::Sphere, "sphere"},
    {PrimitiveType::Capsule, "capsule"},
    {PrimitiveType::Plane, "plane"},
}};

// Smooth indexed geometry first; Flatten then gives every triangle its own vertices and normal.
struct Builder {
    // Positions and uvs grow together in Add, so one index addresses both.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(glm::vec3 p, glm::vec2 uv) {
        positions.push_back(p);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // a-b-c-d counter-clockwise seen from the front.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// Copies the corners of each triangle instead of sharing them, since a shared vertex could hold
// only one normal. A plain box of 6 faces with 2 triangles each ends up with 36 vertices.
Mesh Flatten(const Builder& b) {
    Mesh mesh;
    mesh.vertices.reserve(b.indices.size());
    mesh.indices.reserve(b.indices.size());
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const glm::vec3 p0 = b.positions[b.indices[i]];
        const glm::vec3 p1 = b.positions[b.indices[i + 1]];
        const glm::vec3 p2 = b.positions[b.indices[i + 2]];
        const glm::vec3 cross = glm::cross(p1 - p0, p2 - p0);
        // The length equals the product of the two edge lengths and the sine of the angle between
        // them. Comparing it with that product tests the shape of the triangle and not its size,
        // so tiny but well-formed triangles are kept.
        const float len = glm::length(cross);
        // Degenerate (poles, zero sizes): no area against its edges.
        if (len <= 1e-6f * glm::length(p1 - p0) * glm::length(p2 - p0) || len == 0.f) continue;
        const glm::vec3 n = cross / len;
        for (int k = 0; k < 3; ++k) {
            const uint32_t src = b.indices[i + k];
            mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({b.positions[src], n, b.uvs[src]});
        }
    }
    return mesh;
}

// One face of a box: origin corner, two edge vectors (u x v points outward), n x n cells.
void BoxFace(Builder& b, glm::vec3 corner, glm::vec3 u, glm::vec3 v, int n) {
    // Offsets the indices past the points already in the builder, which lets several faces be
    // appended in turn.
    const uint32_t base = static_cast<uint32_t>(b.positions.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float s = static_cast<float>(i) / n;
            const float t = static_cast<float>(j) / n;
            b.Add(corner + u * s + v * t, {s, t});
        }
    // Points lie row by row with n + 1 in each row: for n = 1 the corner (1, 1) is base + 3.
    const auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

// Takes half extents. Faces don't share points, so each has its own uv range of 0..1.
void Box(Builder& b, glm::vec3 h, int n) {
    const float x = h.x, y = h.y, z = h.z;
    BoxFace(b, {-x, -y, z}, {2 * x, 0, 0}, {0, 2 * y, 0}, n);   // +Z
    BoxFace(b, {x, -y, -z}, {-2 * x, 0, 0}, {0, 2 * y, 0}, n);  // -Z
    BoxFace(b, {x, -y, z}, {0, 0, -2 * z}, {0, 2 * y, 0}, n);   // +X
    BoxFace(b, {-x, -y, -z}, {0, 0, 2 * z}, {0, 2 * y, 0}, n);  // -X
    BoxFace(b, {-x, y, z}, {2 * x, 0, 0}, {0, 0, -2 * z}, n);   // +Y
    BoxFace(b, {-x, -y, -z}, {2 * x, 0, 0}, {0, 0, 2 * z}, n);  // -Y
}

// A ring of `seg` points at height y with radii (rx, rz); u runs around.
void Ring(Builder& b, float y, float rx, float rz, int seg, float v) {
    // The last point repeats the first position with u = 1, so the texture doesn't run backwards
    // across the seam; 16 segments give 17 points. The angle starts at +Z and turns towards +X,
    // which is the direction JoinRings and Cap rely on for outward faces.
    for (int i = 0; i <= seg; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / seg;
        b.Add({std::sin(a) * rx, y, std::cos(a) * rz}, {static_cast<float>(i) / seg, v});
    }
}

// Joins ring r0 (lower) to ring r1 (upper), both seg+1 points; outward faces.
void JoinRings(Builder& b, uint32_t r0, uint32_t r1, int seg) {
    for (int i = 0; i < seg; ++i) {
        const auto k = static_cast<uint32_t>(i);
        b.Quad(r0 + k, r0 + k + 1, r1 + k + 1, r1 + k);
    }
}

// A flat disc at height y facing up (+Y) or down.
void Cap(Builder& b, float y, float rx, float rz, int seg, bool up) {
    // The cap gets its own ring instead of reusing the side's, because its uvs map the disc around
    // (0.5, 0.5).
    const uint32_t centre = b.Add({0, y, 0}, {0.5f, 0.5f});
    const uint32_t ring = static_cast<uint32_t>(b.positions.size());
    for (int i = 0; i <= seg; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / seg;
        b.Add({std::sin(a) * rx, y, std::cos(a) * rz},
              {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int i = 0; i < seg; ++i) {
        const auto k = static_cast<uint32_t>(i);
        // The ring runs counter-clockwise seen from above, so the downward cap swaps two corners.
        if (up)
            b.Tri(centre, ring + k, ring + k + 1);
        else
            b.Tri(centre, ring + k + 1, ring + k);
    }
}

// Rings of a sphere-like surface from the bottom pole to the top pole: each ring's height and
// radius scale come from `profile(t)` for t in 0..1.
template <class Profile>
void Revolve(Builder& b, int rings, int seg, float rx, float rz, Profile profile) {
    uint32_t prev = 0;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;
        // Here k scales both radii. A ring with k = 0 collapses to a point, and half of each quad
        // touching it has no area and is dropped by Flatten.
        const auto [y, k] = profile(t);
        const uint32_t start = static_cast<uint32_t>(b.positions.size());
        Ring(b, y, rx * k, rz * k, seg, t);
        if (r > 0) JoinRings(b, prev, start, seg);
        prev = start;
    }
}

}  // namespace

const char* PrimitiveTypeName(PrimitiveType type) {
    for (const auto& [t, n] : kNames)
        if (t == type) return n;
    return "box";
}

std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kNames) {
        const std::string_view candidate = n;
        if (candidate.size() != name.size()) continue;
        bool same = true;
        // The casts matter because tolower has undefined behaviour for negative char values other
        // than EOF.
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(candidate[i]));
        if (same) return t;
    }
    return std::nullopt;
}

// An empty mesh, such as one built with all sizes zero, reports zero bounds; front() must not be
// called on it.
glm::vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return glm::vec3(0.f);
    glm::vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return glm::vec3(0.f);
    glm::vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

Mesh BuildPrimitive(const PrimitiveDesc& desc) {
    const glm::vec3 size = glm::max(desc.size, glm::vec3(0.f));
    const glm::vec3 h = size * 0.5f;
    const int seg = std::clamp(desc.segments, 3, 128);
    Builder b;
    switch (desc.type) {
        case PrimitiveType::Box:
            Box(b, h, 1);
            break;
        case PrimitiveType::RoundedBox: {
            // A subdivided box whose points are pushed onto the rounded shell: each point moves
            // to the inner box plus the radius along its offset from it.
            const int steps = std::clamp(desc.segments, 1, 32);
            // Capping the radius at the smallest half extent keeps the inner box from going
            // negative, which would invert the limits of the clamp below.
            const float r = std::clamp(desc.radius, 0.f, std::min({h.x, h.y, h.z}));
            // Each rounded edge takes `steps` cells and one flat cell lies between them: 4 steps
            // make 9 cells.
            const int n = 2 * steps + 1;
            Box(b, h, n);
            const glm::vec3 inner = h - glm::vec3(r);
            for (auto& p : b.positions) {
                glm::vec3 q = p;
                for (int axis = 0; axis < 3; ++axis) {
                    const float e = h[axis];
                    // A zero extent has no grid to recover and would divide by zero.
                    if (e <= 0.f) continue;
                    const float s = p[axis] / e;  // -1..1 on an even grid
                    // Recovers the grid index, 0..n, from the position, then respaces the points.
                    // With 2 steps, half extent 1 and radius 0.2, indices 0 to 5 land at -1, -0.9,
                    // -0.8, 0.8, 0.9 and 1.
                    const float cell = std::round((s + 1.f) * 0.5f * n);
                    // Cells 0..steps run over the rounded edge, the middle cell is flat.
                    if (cell <= steps)
                        q[axis] = -e + r * cell / steps;
                    else
                        q[axis] = e - r * (n - cell) / steps;
                }
                // c is the nearest point of the inner box, so moving out from it by r rounds edges
                // and corners while flat areas stay put. With radius 0 there is no offset to
                // normalise and q is used as it is.
                const glm::vec3 c = glm::clamp(q, -inner, inner);
                const glm::vec3 d = q - c;
                const float len = glm::length(d);
                p = len > 1e-6f ? c + d / len * r : q;
            }
            break;
        }
        case PrimitiveType::Cylinder: {
            const uint32_t bottom = static_cast<uint32_t>(b.positions.size());
            Ring(b, -h.y, h.x, h.z, seg, 0.f);
            const uint32_t top = static_cast<uint32_t>(b.positions.size());
            Ring(b, h.y, h.x, h.z, seg, 1.f);
            JoinRings(b, bottom, top, seg);
            Cap(b, h.y, h.x, h.z, seg, true);
            Cap(b, -h.y, h.x, h.z, seg, false);
            break;
        }
        case PrimitiveType::Cone: {
            const uint32_t bottom = static_cast<uint32_t>(b.positions.size());
            Ring(b, -h.y, h.x, h.z, seg, 0.f);
            // Every side has its own apex point, whose u sits in the middle of its slice: with 16
            // segments the first is 0.5 / 16 = 0.03125.
            for (int i = 0; i < seg; ++i) {
                const uint32_t apex = b.Add({0, h.y, 0}, {(i + 0.5f) / seg, 1.f});
                const auto k = static_cast<uint32_t>(i);
                b.Tri(bottom + k, bottom + k + 1, apex);
            }
            Cap(b, -h.y, h.x, h.z, seg, false);
            break;
        }
        case PrimitiveType::Sphere: {
            // At least two rings, since a single step would join pole to pole and leave no
            // surface. 16 segments give 8 steps of 22.5 degrees.
            const int rings = std::max(2, seg / 2);
            Revolve(b, rings, seg, h.x, h.z, [&](float t) {
                // Latitude from -90 to 90 degrees. Rounding can make the cosine slightly negative
                // at a pole, hence the floor of 0.
                const float a = glm::pi<float>() * (t - 0.5f);
                return std::pair{std::sin(a) * h.y, std::max(0.f, std::cos(a))};
            });
            break;
        }
        case PrimitiveType::Capsule: {
            // Hemispheres of the capsule's radius on a cylinder; the height includes them.
            const float rad = std::min(std::max(h.x, h.z), h.y);
            // Half the height of the straight part. Size (1, 3, 1) gives radius 0.5 and body 1;
            // when the height is less than the width, body is 0 and the shape becomes a flattened
            // ball.
            const float body = h.y - rad;
            const int half = std::max(1, seg / 4);
            // The extra step is the straight wall. 16 segments give half = 4 and 9 steps: rings
            // 0..4 form the lower hemisphere, 5..9 the upper, and the wall joins 4 to 5.
            const int rings = 2 * half + 1;
            Revolve(b, rings, seg, h.x, h.z, [&](float t) {
                // Revolve passes r / rings, so rounding restores the exact ring number.
                const int r = static_cast<int>(std::round(t * rings));
                if (r <= half) {
                    const float a = glm::half_pi<float>() * (static_cast<float>(r) / half - 1.f);
                    return std::pair{-body + std::sin(a) * rad, std::max(0.f, std::cos(a))};
                }
                const float a = glm::half_pi<float>() * static_cast<float>(r - half - 1) / half;
                return std::pair{body + std::sin(a) * rad, std::max(0.f, std::cos(a))};
            });
            break;
        }
        case PrimitiveType::Plane:
            // size.y has no effect on a plane.
            BoxFace(b, {-h.x, 0, h.z}, {2 * h.x, 0, 0}, {0, 0, -2 * h.z}, 1);
            break;
    }
    return Flatten(b);
}

}  // namespace platform
