#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

// Owns every scene object. Updates components in creation order; destruction is applied at the
// end of the frame, after OnDisable/OnDestroy ran at once.
class Scene {
public:
    explicit Scene(std::string name = "Main");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene game code works in; set by the host (and by test fixtures).
    static Scene* Active() { return s_active; }
    static void SetActive(Scene* scene) { s_active = scene; }

    const std::string& name() const { return m_name; }

    // Called for every object as it is destroyed (the tween manager drops its tweens).
    using DestroyHook = void (*)(SceneObject*);
    static void SetDestroyHook(DestroyHook hook) { s_destroyHook = hook; }

    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and all its children.
    void Destroy(SceneObject* object);
    void DestroyComponent(Component* component);
    // Removes every object not marked to survive scene changes; then renames the scene.
    void Reload(std::string name);

    // First root object with that name, or a slash path from a root ("Canvas/Main").
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> Roots() const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->isDestroyed()) return t;
        return nullptr;
    }

    // One frame of component work: Start for new components, then Update, in creation order.
    void Update();
    // Removes destroyed objects and compacts the component list.
    void FlushDestroyed();
    void SendApplicationFocus(bool focus);
    void SendApplicationQuit();

    size_t objectCount() const { return m_objects.size(); }

    // SceneObject only.
    void RegisterComponent(Component* c);
    // SceneObject only: the component's live flag (OnEnable ran, no OnDisable since) changed.
    void LiveChanged(Component* c);

    // What a frame walks: live components waiting to start, and the entries of the update list
    // (live components with per-frame work, plus those that stopped being live since the list
    // was last compacted).
    size_t startListSize() const { return m_unstarted.size(); }
    size_t updateListSize() const { return m_updating.size() + m_addedWhileUpdating.size(); }

private:
    void DestroyRecursive(SceneObject* object);
    static void InsertInOrder(std::vector<Component*>& list, Component* c);
    template <class F>
    void ForEachLive(F&& f);

    static inline Scene* s_active = nullptr;
    static inline DestroyHook s_destroyHook = nullptr;
    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;  // creation order; nullptr once destroyed
    // Creation order too: live components not started yet, and live components with per-frame
    // work. A component joins a list when it becomes live; one that stops being live stays in
    // the update list until it is compacted (at most a quarter of it stale), so a frame walks
    // only what works. Entries of destroyed components stay until FlushDestroyed (their memory
    // lives as long as the object).
    std::vector<Component*> m_unstarted;
    std::vector<Component*> m_starting;  // the start pass's list (kept for its capacity)
    std::vector<Component*> m_updating;
    std::vector<Component*> m_addedWhileUpdating;  // joined during the update pass
    size_t m_leftUpdating = 0;  // update-list entries that stopped being live since compaction
    uint64_t m_nextOrder = 0;
    bool m_inUpdatePass = false;
    bool m_pendingFlush = false;
    bool m_tearingDown = false;
};

}  // namespace platform
