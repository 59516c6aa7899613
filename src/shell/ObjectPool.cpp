/*
 * Cycles scene objects between play and idle lists instead of creating new ones each time. GetGO
 * takes an idle instance or instantiates a template, Recycle deactivates an instance and lists it,
 * and Forget drops one that its scene frees. The object's name links these steps: GetGO sets it
 * and Recycle files by it, so an instance renamed in play lands in another list. The lists do not
 * own their objects. Init should run before anything relies on the pool transform, which is null
 * until then.
 */
#include "shell/ObjectPool.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "shell/LocalAssetMgr.h"

namespace game {
namespace {
// Rides on idle instances and on the pool object, so that the pool forgets them when their
// scene frees them rather than keeping dangling pointers.
class PoolTracker final : public platform::Component {
public:
    ~PoolTracker() override {
        if (ObjectPool::HasInstance() && gameObject()) ObjectPool::Instance().Forget(gameObject());
    }
};

void Track(platform::SceneObject* o) {
    // An instance keeps its tracker through later trips, so repeated recycling adds no second one.
    if (!o->GetComponent<PoolTracker>()) o->AddComponent<PoolTracker>();
}
}  // namespace

void ObjectPool::Init() {
    platform::SceneObject* pool = platform::Scene::Active()->CreateObject("Pool");
    Track(pool);
    poolTrans = pool->transform();
}

platform::SceneObject* ObjectPool::GetGO(std::string_view path, std::string_view templateName,
                                         platform::Transform* parentTrans, bool isResetPos) {
    // The folder is not part of the key, so equal template names in two folders share one idle
    // list and one cached template.
    m_key.assign(templateName);
    m_key += "(Clone)";
    platform::SceneObject* o = nullptr;
    if (auto it = poolDic.find(m_key); it != poolDic.end()) {
        auto& idle = it->second;
        // Objects destroyed this frame are still listed until their scene frees them.
        while (!idle.empty() && !o) {
            platform::SceneObject* first = idle.front();
            idle.erase(idle.begin());
            if (!first->isDestroyed()) o = first;
        }
        if (o) o->transform()->SetParent(parentTrans, true);
    }
    if (!o) {
        auto cached = GODic.find(templateName);
        const platform::Template* t = cached == GODic.end() ? nullptr : cached->second;
        if (!t) {
            std::string name(templateName);
            t = LocalAssetMgr::Instance().Load_Template(
                path.empty() ? name : std::string(path) + "/" + name);
            if (!t) return nullptr;
            // Stored only after a successful load, so a missing template is looked up again on the
            // next call.
            GODic.emplace(std::move(name), t);
        }
        o = t->Instantiate(parentTrans);
        if (!o) return nullptr;
    }
    // A new instance may carry another name, and Recycle would then file it where the next GetGO
    // does not look.
    if (o->name() != m_key) o->SetName(m_key);
    if (isResetPos) {
        o->transform()->SetLocalPosition(glm::vec3(0.f));
        // glm takes w first, so this is the identity rotation. Scale is left as it was.
        o->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    o->SetActive(true);
    return o;
}

platform::SceneObject* ObjectPool::Recycle(platform::SceneObject* o, bool isResetParent) {
    if (!o || o->isDestroyed()) {
        platform::Log::Error("ObjectPool.Recycle: no object to recycle");
        return nullptr;
    }
    // Searches every list, not just the one for the current name, because an idle object may have
    // been renamed since it was listed.
    for (const auto& [name, idle] : poolDic) {
        if (std::find(idle.begin(), idle.end(), o) != idle.end()) {
            platform::Log::Error(fmt::format("ObjectPool.Recycle: {} is already idle", o->name()));
            return o;
        }
    }
    auto it = poolDic.find(o->name());
    if (it == poolDic.end())
        it = poolDic.emplace(o->name(), std::vector<platform::SceneObject*>{}).first;
    it->second.push_back(o);
    Track(o);
    if (isResetParent) o->transform()->SetParent(poolTrans, true);
    o->SetActive(false);
    return o;
}

size_t ObjectPool::IdleCount(std::string_view instanceName) const {
    auto it = poolDic.find(instanceName);
    return it == poolDic.end() ? 0 : it->second.size();
}

void ObjectPool::Forget(platform::SceneObject* o) {
    // Trackers stay on instances in play, so this also runs for objects in no list, where it
    // removes nothing.
    for (auto& [name, idle] : poolDic) std::erase(idle, o);
    if (poolTrans == o->transform()) poolTrans = nullptr;  // compares addresses only
}

}  // namespace game
