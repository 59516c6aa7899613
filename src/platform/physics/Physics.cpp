/*
 * Casts rays against the boxes enabled now. Colliders enter a shared list in OnEnable and leave it
 * in OnDisable or on destruction; the list holds plain pointers and owns nothing. Raycast walks
 * the list, moves the ray into a candidate box's local space, tests it there and turns the entry
 * point back into world space to compare distances.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/JsonFields.h"

namespace platform {

std::vector<BoxCollider*>& BoxCollider::Registry() {
    static std::vector<BoxCollider*> r;
    return r;
}

void BoxCollider::ReadFields(const nlohmann::json& j) {
    ui_json::Vec3(j, "center", center);
    ui_json::Vec3(j, "size", size);
}

void BoxCollider::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void BoxCollider::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

BoxCollider::~BoxCollider() {
    OnDisable();
}

namespace {

// Entry distance of a local-space ray into a box (slab test); false when it misses.
bool RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi, float& tNear) {
    // Starting at 0 drops boxes behind the origin and gives 0 for a ray that starts inside.
    float t0 = 0.f;
    float t1 = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        // The ray runs parallel to this pair of faces, so it can hit only if its origin already
        // lies between them.
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - o[a]) / d[a];
        float tb = (hi[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    tNear = t0;
    return true;
}

}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    const float len = glm::length(direction);
    if (len <= 0.f || !(maxDistance >= 0.f)) return false;
    const glm::vec3 dir = direction / len;
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* c : BoxCollider::all()) {
        SceneObject* go = c->gameObject();
        if (!go || !c->isActiveAndEnabled()) continue;
        if (((1 << (go->layer() & 31)) & layerMask) == 0) continue;
        const glm::mat4& toLocal = go->transform()->worldToLocalMatrix();
        // ld is not normalised, so it carries the scale: for a box of size 1 scaled by 2, with its
        // centre 10 units ahead, the local origin is 5 away, ld has length 0.5 and t = (5 - 0.5) /
        // 0.5 = 9.
        const glm::vec3 lo = glm::vec3(toLocal * glm::vec4(origin, 1.f));
        const glm::vec3 ld = glm::vec3(toLocal * glm::vec4(dir, 0.f));
        float t = 0.f;
        const glm::vec3 half = glm::abs(c->size) * 0.5f;
        if (!RayBox(lo, ld, c->center - half, c->center + half, t)) continue;
        // Local parameter t along ld maps to the same world point along dir.
        const glm::vec3 worldPoint = go->transform()->TransformPoint(lo + ld * t);
        const float dist = glm::length(worldPoint - origin);
        // Ties go to the collider later in the list, and a hit at exactly maxDistance counts.
        if (dist <= best) {
            best = dist;
            hit.collider = c;
            hit.point = worldPoint;
            hit.distance = dist;
            found = true;
        }
    }
    return found;
}

}  // namespace platform
