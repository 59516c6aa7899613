#pragma once

#include <cstdint>

namespace platform {

class SceneObject;
class Transform;

// Behaviour attached to a scene object. Lifecycle: Awake when added (or when its object first
// becomes active), OnEnable/OnDisable as it becomes (in)active, Start before its first Update,
// Update once per frame while enabled and active in the hierarchy, OnDestroy once.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* gameObject() const { return m_object; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return m_destroyed; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    // Components with no per-frame work say so in their constructor, and the scene leaves
    // them out of its update list when they are added.
    void SetWantsUpdate(bool wants) { m_wantsUpdate = wants; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;  // OnEnable has run without a matching OnDisable
    bool m_destroyed = false;
    bool m_wantsUpdate = true;
    // The scene's lists: creation order, and whether the component sits in the list of those
    // waiting to start or of those with per-frame work (an entry stays until the list is
    // compacted, after the component stopped being live).
    uint64_t m_order = 0;
    bool m_inUnstarted = false;
    bool m_inUpdating = false;
};

}  // namespace platform
