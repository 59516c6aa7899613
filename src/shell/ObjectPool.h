#pragma once

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "shell/EnumNames.h"
#include "shell/Singleton.h"

namespace game {

// Anything whose text form names a template: text, a whole number, or a named enum value.
template <class T>
concept TemplateNameLike = std::convertible_to<const T&, std::string_view> ||
                           (std::integral<T> && !std::same_as<T, bool>) ||
                           (std::is_enum_v<T> && requires(T e) { EnumEntriesOf(e); });

template <TemplateNameLike T>
std::string TemplateNameText(const T& name) {
    if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(name));
    } else if constexpr (std::is_enum_v<T>) {
        return EnumName(name);
    } else {
        return std::to_string(name);
    }
}

// Hands out instances of scene object templates and takes them back for reuse. An instance is
// named template name + "(Clone)"; that name is its idle list's key. Idle instances are inactive
// and wait wherever Recycle left them. Nothing is destroyed by the pool; an idle instance that
// something else destroys leaves its idle list.
class ObjectPool : public Singleton<ObjectPool> {
public:
    // Idle instances by instance name, each list in recycle order.
    std::map<std::string, std::vector<platform::SceneObject*>, std::less<>> poolDic;
    // Templates loaded so far, by template name (without folder); the first one loaded wins.
    std::map<std::string, const platform::Template*, std::less<>> GODic;
    platform::Transform* poolTrans = nullptr;

    // Creates the object "Pool", under which idle instances wait.
    void Init();
    platform::Transform* PoolTrans() const { return poolTrans; }
    platform::Transform* GetTrans() const { return poolTrans; }

    // An idle instance (the earliest recycled, re-parented keeping its world position) or a new
    // one from the template "Prefab/<path>/<name>" ("Prefab/<name>" when path is empty). With
    // isResetPos its local position and rotation are zeroed. Active on return; nullptr when the
    // template is missing.
    platform::SceneObject* GetGO(std::string_view path, std::string_view templateName,
                                 platform::Transform* parentTrans, bool isResetPos);

    template <TemplateNameLike N>
    platform::SceneObject* Get(std::string_view path, const N& templateName,
                               platform::Transform* parentTrans,
                               std::same_as<bool> auto isResetPos) {
        return GetGO(path, TemplateNameText(templateName), parentTrans, isResetPos);
    }
    template <TemplateNameLike N>
    platform::SceneObject* Get(std::string_view path, const N& templateName,
                               std::same_as<bool> auto isResetPos) {
        return GetGO(path, TemplateNameText(templateName), poolTrans, isResetPos);
    }
    template <TemplateNameLike N>
    platform::SceneObject* Get(const N& templateName, platform::Transform* parentTrans,
                               std::same_as<bool> auto isResetPos) {
        return GetGO({}, TemplateNameText(templateName), parentTrans, isResetPos);
    }
    template <TemplateNameLike N>
    platform::SceneObject* Get(const N& templateName, std::same_as<bool> auto isResetPos) {
        return GetGO({}, TemplateNameText(templateName), poolTrans, isResetPos);
    }

    // Appends the object to the idle list of its current name; with isResetParent it moves
    // under the pool object, keeping its world position. Deactivates it and returns it. An
    // object that is already idle is not listed again (logged), so no two Gets share it.
    platform::SceneObject* Recycle(platform::SceneObject* o, bool isResetParent);

    // Number of idle instances waiting under that instance name.
    size_t IdleCount(std::string_view instanceName) const;

    // Called when a tracked object is freed by its scene.
    void Forget(platform::SceneObject* o);

private:
    std::string m_key;  // reused so that a warm Get does not allocate
};

}  // namespace game
