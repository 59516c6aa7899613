#pragma once

#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace game {

// Small helpers over scene objects and number texts.
class Util {
public:
    // The component T of the descendant at the slash path ("BG/btnCollect/txtCount");
    // nullptr when the path or the component does not exist. T may also be Transform or
    // SceneObject.
    template <class T>
    static T* GetChildControl(platform::SceneObject* _obj, std::string_view _target) {
        if (!_obj) return nullptr;
        return GetChildControl<T>(_obj->transform(), _target);
    }
    template <class T>
    static T* GetChildControl(platform::Transform* _trans, std::string_view _target) {
        if (!_trans) return nullptr;
        platform::Transform* child = _trans->Find(_target);
        if (!child) return nullptr;
        if constexpr (std::is_same_v<T, platform::Transform>) {
            return child;
        } else if constexpr (std::is_same_v<T, platform::SceneObject>) {
            return child->gameObject();
        } else {
            return child->gameObject()->GetComponent<T>();
        }
    }

    // The object's component T, added first if missing; nullptr without an object.
    template <class T>
    static T* AddMissingComponent(platform::SceneObject* go) {
        if (!go) return nullptr;
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    template <class T>
    static T* AddMissingComponent(platform::Component* _comp) {
        if (!_comp) return nullptr;
        return AddMissingComponent<T>(_comp->gameObject());
    }

    // Changes the object's own active flag only when it differs.
    static void SetExpandActive(platform::SceneObject* go, bool isActive);
    // Sets the local x position, keeping y and z.
    static void SetPosX(platform::Transform* trans, float x);

    // Parses a saved number ("en-US"). On failure value is 0 and "<str> Error:<reason>" is logged.
    // std::nullopt stands for an absent text.
    static bool TryDoubleParse(std::optional<std::string_view> str, double& value);
};

}  // namespace game
