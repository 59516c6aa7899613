/*
 * Keeps an ordered tree of transforms and derives each one's world values from local values on
 * demand. Setters store local data and call MarkWorldStale, which flags the subtree; the next read
 * of a world value runs UpdateWorld, which first refreshes stale ancestors. World setters convert
 * into the parent's space and then go through the local setters, so local values are the only
 * source of truth. Parent and child links hold plain pointers and are changed together, so a
 * transform with a parent is listed in that parent's m_children.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
// Maps an angle into [0, 360): -90 becomes 270. Values from 359.9995 up snap to 0, so a tiny
// negative such as -0.0001 reads as 0 and rounding in the addition cannot return 360 itself.
float WrapDegrees(float d) {
    float w = std::fmod(d, 360.f);
    if (w < 0.f) w += 360.f;
    if (w >= 359.9995f) w = 0.f;
    return w;
}
}  // namespace

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
    return glm::normalize(glm::quat(glm::radians(degrees)));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
    glm::vec3 d = glm::degrees(glm::eulerAngles(q));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& c = m_parent->m_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& c = m_parent->m_children;
    // Removal comes first, so the index means the final position among the siblings. With four
    // children, three remain after the erase, and an index of 4 is clamped to 3, the last place.
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(m_parent->childCount());
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform itself, so the result is true for other == this. SetParent
    // relies on that to refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& c = m_parent->m_children;
    c.erase(std::find(c.begin(), c.end(), this));
    m_parent = nullptr;
    ++s_parentChanges;
    MarkWorldStale();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The active state and world values must be read before the links change, since both can
    // depend on the old ancestors.
    const bool wasActive = m_owner->activeInHierarchy();
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    DetachFromParent();
    m_parent = parent;
    ++s_parentChanges;
    if (parent) parent->m_children.push_back(this);
    MarkWorldStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
        // Lossy scale is a per-axis product, so division recovers the local value: world 6 under a
        // parent scale of 2 gives 3. A parent scale of 0 leaves the world number as the local one.
        auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)});
    }
    m_owner->HierarchyActiveChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "A//B" and "/A/B" both mean "A/B", and an empty path returns
        // this transform. Among children with equal names the first in sibling order wins.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : cur->m_children) {
            if (child->m_owner->name() == part) {
                next = child;
                break;
            }
        }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

void Transform::MarkWorldStale() {
    if (m_worldStale) return;
    m_worldStale = true;
    for (Transform* child : m_children) child->MarkWorldStale();
}

void Transform::UpdateWorld() const {
    // Builds translation * rotation * scale directly: each rotated axis column is multiplied by
    // its scale, and the fourth column holds the position.
    glm::mat4 local = glm::mat4_cast(m_localRotation);
    local[0] *= m_localScale.x;
    local[1] *= m_localScale.y;
    local[2] *= m_localScale.z;
    local[3] = glm::vec4(m_localPosition, 1.f);
    if (m_parent) {
        if (m_parent->m_worldStale) m_parent->UpdateWorld();
        m_localToWorld = m_parent->m_localToWorld * local;
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        m_lossyScale = m_parent->m_lossyScale * m_localScale;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    m_worldStale = false;
    // The inverse is only flagged here and computed in worldToLocalMatrix, so reads that need no
    // inverse don't pay for one.
    m_inverseStale = true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkWorldStale();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
    MarkWorldStale();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkWorldStale();
}

glm::vec3 Transform::localEulerAngles() const {
    return EulerDegreesFromQuat(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_localRotation = QuatFromEulerDegrees(degrees);
    MarkWorldStale();
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    if (m_worldStale) UpdateWorld();
    if (m_inverseStale) {
        m_worldToLocal = glm::inverse(m_localToWorld);
        m_inverseStale = false;
    }
    return m_worldToLocal;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so the local part is the parent's inverse multiplied on
    // the left; the order matters because quaternion products don't commute.
    SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return EulerDegreesFromQuat(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEulerDegrees(degrees));
}

}  // namespace platform
