#include "platform/scene/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() {
    m_tearingDown = true;
    for (SceneObject* root : Roots()) DestroyRecursive(root);
    if (s_active == this) s_active = nullptr;
    m_components.clear();
    m_unstarted.clear();
    m_updating.clear();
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
        c->m_live = false;
        c->OnDisable();
    }
    c->m_destroyed = true;
    if (c->m_awoken) c->OnDestroy();
    auto it = std::find(m_components.begin(), m_components.end(), c);
    if (it != m_components.end()) *it = nullptr;
    m_pendingFlush = true;
}

void Scene::Reload(std::string name) {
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
        if (Transform* t = o->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

template <class F>
void Scene::ForEachLive(F&& f) {
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
}

void Scene::RegisterComponent(Component* c) {
    m_components.push_back(c);
    m_unstarted.push_back(c);
    if (c->m_wantsUpdate) m_updating.push_back(c);
}

void Scene::Update() {
    // Components added during this frame's calls wait for the next frame. Disabled ones, and
    // those on inactive objects (pooled objects), are passed over.
    const size_t starting = m_unstarted.size();
    const size_t updating = m_updating.size();
    bool started = false;
    for (size_t i = 0; i < starting; ++i) {
        Component* c = m_unstarted[i];
        if (!c->m_started && c->isActiveAndEnabled()) {
            c->m_started = true;
            started = true;
            c->Start();
        }
    }
    if (started) std::erase_if(m_unstarted, [](const Component* c) { return c->m_started; });
    for (size_t i = 0; i < updating; ++i) {
        Component* c = m_updating[i];
        if (c->m_started && c->isActiveAndEnabled()) c->Update();
    }
}

void Scene::FlushDestroyed() {
    if (!m_pendingFlush) return;
    m_pendingFlush = false;
    std::erase(m_components, nullptr);
    const auto destroyed = [](const Component* c) { return c->m_destroyed; };
    std::erase_if(m_unstarted, destroyed);
    std::erase_if(m_updating, destroyed);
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
