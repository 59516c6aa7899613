#pragma once

#include <initializer_list>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace game::view {

// Child by a chain of child indices ({0, 0} = child 0 of child 0).
inline platform::Transform* ChildAt(platform::Transform* t, std::initializer_list<int> indices) {
    for (int i : indices) {
        if (!t || i < 0 || i >= t->childCount()) return nullptr;
        t = t->GetChild(i);
    }
    return t;
}
inline platform::SceneObject* Object(platform::Transform* t) {
    return t ? t->gameObject() : nullptr;
}
inline void SetActive(platform::Transform* t, bool on) {
    if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}
template <class T>
T* Get(platform::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Registers the scene components of the world view (colliders, earn labels, spinners) for
// templates; safe to call again.
void RegisterViewComponents();

}  // namespace game::view
