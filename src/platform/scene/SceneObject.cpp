/*
 * Decides when components wake, go live and stop being live as they are enabled, attached, or have
 * their object's active state changed. Each path follows the same order: Awake once, then set
 * m_live, tell the scene through LiveChanged, and only then call OnEnable or OnDisable, so a
 * handler sees state that is already up to date. Objects cache their active-in-hierarchy flag,
 * which is refreshed from the top of a changed subtree downwards.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

namespace platform {

Transform* Component::transform() const {
    return m_object ? m_object->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // On an inactive object only the flag is stored; PropagateActive reads it when the object
    // becomes active.
    if (m_destroyed || !m_object || !m_object->activeInHierarchy()) return;
    if (enabled && !m_live) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        m_live = true;
        m_object->scene()->LiveChanged(this);
        OnEnable();
    } else if (!enabled && m_live) {
        m_live = false;
        m_object->scene()->LiveChanged(this);
        OnDisable();
    }
}

SceneObject::SceneObject(Scene* scene, std::string name)
    : m_scene(scene), m_name(std::move(name)), m_transform(this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ComputeActive() const {
    const Transform* parent = m_transform.parent();
    // Reads the parent's cached flag, so the parent must be up to date first.
    return m_activeSelf && (!parent || parent->gameObject()->m_activeInHierarchy);
}

void SceneObject::SetHierarchyFlag(bool active) {
    m_activeInHierarchy = active;
    for (Transform* child : m_transform.children()) {
        SceneObject* o = child->gameObject();
        // A child that is off itself is inactive whatever its parents do, so its whole subtree
        // already holds false.
        if (o->m_activeSelf) o->SetHierarchyFlag(active);
    }
}

void SceneObject::ActiveChanged(bool nowActive) {
    // Every flag of the subtree is right before the first OnEnable or OnDisable runs.
    SetHierarchyFlag(nowActive);
    PropagateActive(nowActive);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_object = this;
    m_components.push_back(std::move(c));
    m_scene->RegisterComponent(raw);
    // Awake is put off until PropagateActive first activates the object. Templates rely on this to
    // add components to an unfinished tree.
    if (!activeInHierarchy()) return;
    raw->m_awoken = true;
    raw->Awake();
    // Everything is tested again because Awake may have disabled or destroyed the component,
    // switched the object off, or toggled it so that the component is already live.
    if (raw->m_enabled && !raw->m_destroyed && !raw->m_live && activeInHierarchy()) {
        raw->m_live = true;
        m_scene->LiveChanged(raw);
        raw->OnEnable();
    }
}

void SceneObject::PropagateActive(bool nowActive) {
    // Index loop: a handler may add components.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyed) continue;
        if (nowActive) {
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            if (c->m_enabled && !c->m_live && !c->m_destroyed) {
                c->m_live = true;
                m_scene->LiveChanged(c);
                c->OnEnable();
            }
        } else if (c->m_live) {
            c->m_live = false;
            m_scene->LiveChanged(c);
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < m_transform.children().size(); ++i) {
        SceneObject* child = m_transform.children()[i]->gameObject();
        if (child->m_activeSelf) child->PropagateActive(nowActive);
    }
}

void SceneObject::SetActive(bool active) {
    if (active == m_activeSelf || m_destroyed) return;
    const bool was = m_activeInHierarchy;
    m_activeSelf = active;
    const bool now = ComputeActive();
    // Under an inactive parent both values are false, so only m_activeSelf changes and no handler
    // runs.
    if (was != now) ActiveChanged(now);
}

void SceneObject::HierarchyActiveChanged(bool wasActive) {
    const bool now = ComputeActive();
    if (wasActive != now && !m_destroyed) ActiveChanged(now);
}

}  // namespace platform
