#pragma once

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "shell/TemplateNodes.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace game {

// Small helpers over scene objects and number texts.
class Util {
public:
    // The component T of the descendant at the slash path ("BG/btnCollect/txtCount"). T may
    // also be Transform or SceneObject. A missing node or component is an error naming the
    // template and the path (logged once) and gives nullptr; FindChildControl is the quiet
    // form for nodes that may be absent.
    template <class T>
    static T* GetChildControl(platform::SceneObject* _obj, std::string_view _target) {
        if (!_obj) return nullptr;
        return GetChildControl<T>(_obj->transform(), _target);
    }
    template <class T>
    static T* GetChildControl(platform::Transform* _trans, std::string_view _target) {
        if (!_trans) return nullptr;
        return Need(_trans, Node<T>{_target});
    }
    template <class T>
    static T* FindChildControl(platform::Transform* _trans, std::string_view _target) {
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

    // text ← str with "{0}"-style placeholders filled from args; nothing without a text.
    // A broken pattern is logged and shown as it is.
    template <class... Args>
    static void SetText(platform::Text* text, std::string_view str, Args&&... args) {
        if (!text) return;
        if constexpr (sizeof...(Args) == 0) {
            SetTextRaw(text, str);
        } else {
            try {
                SetTextRaw(text, fmt::format(fmt::runtime(str), std::forward<Args>(args)...));
            } catch (const fmt::format_error& e) {
                platform::Log::Error(std::string("bad text format \"") + std::string(str) +
                                     "\": " + e.what());
                SetTextRaw(text, str);
            }
        }
    }
    // The number in its shortest "en-US" form ("1.5", "0.1").
    static void SetText(platform::Text* text, float value);
    // "{0}-{1}-{2}": year, month and day without leading zeros.
    static void SetText(platform::Text* text, const std::chrono::year_month_day& date);
    // Sprite from LocalAssetMgr's atlas loader; a missing one logs "Sprite is null <atlas>/<name>"
    // and clears the image. setNative sizes the image to the sprite.
    static void SetSprite(platform::Image* image, std::string_view spriteName,
                          std::string_view atlasName, bool setNative = false);

    // Changes the object's own active flag only when it differs.
    static void SetExpandActive(platform::SceneObject* go, bool isActive);
    // Sets the local x position, keeping y and z.
    static void SetPosX(platform::Transform* trans, float x);

    // Parses a saved number ("en-US"). On failure value is 0 and "<str> Error:<reason>" is logged.
    // std::nullopt stands for an absent text.
    static bool TryDoubleParse(std::optional<std::string_view> str, double& value);

private:
    static void SetTextRaw(platform::Text* text, std::string_view str);
};

}  // namespace game
