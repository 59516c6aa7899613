/*
 * Runs the life of scene objects and their components: creation, the start and update passes of a
 * frame, and destruction in two steps. Destroying calls the handlers at once but only marks
 * objects and nulls list entries; FlushDestroyed frees the objects later, so a running pass can
 * still read its pointers. SetEnabled and SceneObject report to LiveChanged, which queues
 * components for the start pass and the update list, both sorted by m_order. FlushDestroyed
 * belongs outside Update, because it shifts the lists that Update walks by index.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

// If this is the active scene it stays so while the handlers run, so OnDisable and OnDestroy can
// still use Scene::Active(). The raw pointer lists are cleared before m_objects frees what they
// point to.
Scene::~Scene() {
    m_tearingDown = true;
    for (SceneObject* root : Roots()) DestroyRecursive(root);
    if (s_active == this) s_active = nullptr;
    m_components.clear();
    m_unstarted.clear();
    m_updating.clear();
    m_addedWhileUpdating.clear();
    m_objects.clear();
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    m_objects.push_back(std::make_unique<SceneObject>(this, std::move(name)));
    SceneObject* obj = m_objects.back().get();
    if (parent) obj->transform()->SetParent(parent, false);
    return obj;
}

void Scene::DestroyRecursive(SceneObject* object) {
    if (object->m_destroyed) return;
    // Marked before any handler runs, so a handler that destroys the same object again returns at
    // once.
    object->m_destroyed = true;
    if (s_destroyHook) s_destroyHook(object);
    // Children first, last child first, like an unwinding stack.
    auto children = object->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        DestroyRecursive((*it)->gameObject());
    for (size_t i = 0; i < object->m_components.size(); ++i) {
        DestroyComponent(object->m_components[i].get());
    }
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->m_destroyed) return;
    DestroyRecursive(object);
    object->transform()->DetachFromParent();
    m_pendingFlush = true;
}

void Scene::DestroyComponent(Component* c) {
    if (!c || c->m_destroyed) return;
    if (c->m_live) {
        // Cleared without LiveChanged, so m_leftUpdating misses this component until
        // FlushDestroyed counts afresh.
        c->m_live = false;
        c->OnDisable();
    }
    c->m_destroyed = true;
    if (c->m_awoken) c->OnDestroy();
    auto it = std::find(m_components.begin(), m_components.end(), c);
    // Nulled, not erased, because ForEachLive may be walking this list by index.
    if (it != m_components.end()) *it = nullptr;
    m_pendingFlush = true;
}

void Scene::Reload(std::string name) {
    // Only the root's own flag counts: a marked child under an unmarked root is destroyed with it.
    for (SceneObject* root : Roots())
        if (!root->dontDestroyOnLoad()) Destroy(root);
    FlushDestroyed();
    m_name = std::move(name);
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : m_objects)
        if (!o->m_destroyed && !o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& o : m_objects) {
        if (o->m_destroyed || o->transform()->parent() || o->name() != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        // For "Canvas/Main" the root name is "Canvas" and the rest is "Main". If this root has no
        // such child, the next root of the same name is tried.
        if (Transform* t = o->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

template <class F>
void Scene::ForEachLive(F&& f) {
    // The count is fixed up front, so components registered during the calls are not visited.
    // Indexing also survives a reallocation by push_back.
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
}

void Scene::RegisterComponent(Component* c) {
    c->m_order = m_nextOrder++;
    m_components.push_back(c);
}

void Scene::InsertInOrder(std::vector<Component*>& list, Component* c) {
    const uint64_t order = c->m_order;
    // Nearly always the newest: a push at the end.
    if (list.empty() || list.back()->m_order < order) {
        list.push_back(c);
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](uint64_t o, const Component* x) { return o < x->m_order; });
    list.insert(at, c);
}

void Scene::LiveChanged(Component* c) {
    if (!c->m_live) {
        // The entry stays in the list. A component that comes back live reuses it without lowering
        // the count, which at worst brings compaction forward.
        if (c->m_inUpdating) ++m_leftUpdating;
        return;
    }
    if (!c->m_started && !c->m_inUnstarted) {
        c->m_inUnstarted = true;
        InsertInOrder(m_unstarted, c);
    }
    if (c->m_wantsUpdate && !c->m_inUpdating) {
        c->m_inUpdating = true;
        // The update pass walks its list by index: joiners wait for the pass's end.
        if (m_inUpdatePass)
            m_addedWhileUpdating.push_back(c);
        else
            InsertInOrder(m_updating, c);
    }
}

void Scene::Update() {
    // Components that become live during this frame's calls wait for the next frame. Only live
    // components are in the start list; one that stopped being live before its turn leaves it
    // and comes back when it is live again.
    if (!m_unstarted.empty()) {
        m_starting.swap(m_unstarted);
        for (Component* c : m_starting) {
            c->m_inUnstarted = false;
            if (c->m_started || !c->m_live) continue;
            // Set before the call, so toggling the component inside Start does not queue it a
            // second time.
            c->m_started = true;
            c->Start();
        }
        m_starting.clear();
    }
    // With 8 entries, 2 stale ones are left alone (8 > 8 is false) and 3 trigger compaction (12 >
    // 8).
    if (m_leftUpdating * 4 > m_updating.size()) {
        std::erase_if(m_updating, [](Component* c) {
            if (c->m_live) return false;
            c->m_inUpdating = false;
            return true;
        });
        m_leftUpdating = 0;
    }
    m_inUpdatePass = true;
    const size_t updating = m_updating.size();
    for (size_t i = 0; i < updating; ++i) {
        Component* c = m_updating[i];
        // The m_started test holds back components that joined the list during this frame's Start
        // calls; their own Start comes next frame.
        if (c->m_live && c->m_started) c->Update();
    }
    m_inUpdatePass = false;
    if (!m_addedWhileUpdating.empty()) {
        for (Component* c : m_addedWhileUpdating) InsertInOrder(m_updating, c);
        m_addedWhileUpdating.clear();
    }
}

void Scene::FlushDestroyed() {
    if (!m_pendingFlush) return;
    m_pendingFlush = false;
    std::erase(m_components, nullptr);
    // The lists are filtered before m_objects, because this test reads components that the objects
    // own.
    const auto destroyed = [](const Component* c) { return c->m_destroyed; };
    std::erase_if(m_unstarted, destroyed);
    std::erase_if(m_updating, destroyed);
    std::erase_if(m_addedWhileUpdating, destroyed);
    m_leftUpdating = 0;
    for (const Component* c : m_updating) m_leftUpdating += c->m_live ? 0 : 1;
    // Destroyed objects' children were destroyed with them; erase them all.
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return o->m_destroyed; });
}

void Scene::SendApplicationFocus(bool focus) {
    ForEachLive([focus](Component* c) { c->OnApplicationFocus(focus); });
}

void Scene::SendApplicationQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace platform
