#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;
class Template;
struct TemplateNode;

// A named object of the scene, with its transform and components. Owned by its scene.
class SceneObject {
public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene* scene() const { return m_scene; }
    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform* transform() { return &m_transform; }
    const Transform* transform() const { return &m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    // Kept up to date on every SetActive and re-parenting (no walk up the parents).
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    bool dontDestroyOnLoad() const { return m_dontDestroyOnLoad; }
    void SetDontDestroyOnLoad(bool keep) { m_dontDestroyOnLoad = keep; }
    bool isDestroyed() const { return m_destroyed; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // The template description this object was built from (Template::Clone rebuilds it).
    const Template* sourceTemplate() const { return m_sourceTemplate; }
    const TemplateNode* sourceNode() const { return m_sourceNode; }
    void SetSource(const Template* t, const TemplateNode* node) {
        m_sourceTemplate = t;
        m_sourceNode = node;
    }

    // Transform only: called after re-parenting, with the old active-in-hierarchy flag.
    void HierarchyActiveChanged(bool wasActive);

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    // Active self and a parent active in the hierarchy (from the parent's kept flag).
    bool ComputeActive() const;
    // This object's flag and those of its descendants that are active themselves.
    void SetHierarchyFlag(bool active);
    // After this object's hierarchy state changed: flags first, then the components' calls.
    void ActiveChanged(bool nowActive);

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_dontDestroyOnLoad = false;
    bool m_destroyed = false;
    Transform m_transform;
    const Template* m_sourceTemplate = nullptr;
    const TemplateNode* m_sourceNode = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace platform
