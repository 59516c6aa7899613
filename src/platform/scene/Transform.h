#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Children are ordered; the sibling index is the position in the parent's child list.
class Transform {
public:
    explicit Transform(SceneObject* owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* gameObject() const { return m_owner; }

    Transform* parent() const { return m_parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child lookup by slash path ("Root/Top/Button"); nullptr when any step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    const glm::vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);
    // Euler angles in degrees (X, Y, Z), in [0, 360).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values are cached: a change marks the transform and everything below it stale, and
    // the next read recomputes only the stale part of the chain up to the root.
    glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const {
        if (m_worldStale) UpdateWorld();
        return m_worldRotation;
    }
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Product of the local scales up to the root (exact only without rotated, unevenly scaled
    // parents).
    glm::vec3 lossyScale() const {
        if (m_worldStale) UpdateWorld();
        return m_lossyScale;
    }

    // The cached matrices: a reference kept across a change is stale until the next call.
    const glm::mat4& localToWorldMatrix() const {
        if (m_worldStale) UpdateWorld();
        return m_localToWorld;
    }
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Scene only: detach from the parent without touching local values.
    void DetachFromParent();
    // Counts every change of any transform's parent (caches of what lies above an object).
    static uint64_t parentChanges() { return s_parentChanges; }

private:
    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};

    // Marks this transform's world values stale, and those of every transform below it. A stale
    // transform has only stale transforms below it, so the walk stops at one already stale.
    void MarkWorldStale();
    void UpdateWorld() const;

    mutable glm::mat4 m_localToWorld{1.f};
    mutable glm::mat4 m_worldToLocal{1.f};
    mutable glm::quat m_worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 m_lossyScale{1.f};
    mutable bool m_worldStale = false;    // the three world values above
    mutable bool m_inverseStale = false;  // m_worldToLocal
    static inline uint64_t s_parentChanges = 0;
};

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

}  // namespace platform
