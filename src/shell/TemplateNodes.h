#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
class Text;
class Button;
class Image;
class Animator;
class ScrollRect;
class RecyclingList;
class RectTransform;
class MeshRenderer;
class Canvas;
class CanvasGroup;
}  // namespace platform

namespace game {

// The component name a template writes for T ("Text"); "" for the object itself and for
// components the template check does not look for.
template <class T>
constexpr std::string_view ComponentName() {
    if constexpr (std::is_same_v<T, platform::Text>) return "Text";
    else if constexpr (std::is_same_v<T, platform::Button>) return "Button";
    else if constexpr (std::is_same_v<T, platform::Image>) return "Image";
    else if constexpr (std::is_same_v<T, platform::Animator>) return "Animator";
    else if constexpr (std::is_same_v<T, platform::ScrollRect>) return "ScrollRect";
    else if constexpr (std::is_same_v<T, platform::RecyclingList>) return "RecyclingList";
    else if constexpr (std::is_same_v<T, platform::RectTransform>) return "RectTransform";
    else if constexpr (std::is_same_v<T, platform::MeshRenderer>) return "MeshRenderer";
    else if constexpr (std::is_same_v<T, platform::Canvas>) return "Canvas";
    else if constexpr (std::is_same_v<T, platform::CanvasGroup>) return "CanvasGroup";
    else return "";  // the object itself, or a game component the check does not name
}

// A node that code looks up by slash path, and the component it needs there.
struct NodeRef {
    std::string_view path;
    std::string_view component;  // "" when any object will do
};

// A typed node: `Need(from, node)` returns the T at `path` under `from`.
template <class T>
struct Node {
    std::string_view path;
    constexpr operator NodeRef() const { return {path, ComponentName<T>()}; }
};

// The nodes one class looks up, which templates hold them and where in those templates the
// class's own object sits ("" the root). `--check-content` walks every table over the
// templates it names, and the class looks its nodes up through the same constants, so a node
// moved in a template fails the check.
struct NodeTable {
    std::string_view owner;      // "FactoryUI"
    std::string_view templates;  // resource path, '*' matches any run of characters
    std::string_view base;       // path of the owner's object in the template
    std::span<const NodeRef> nodes;
};

// The template an object was made from: its topmost ancestor's name without "(Clone)".
std::string TemplateNameOf(const platform::Transform* t);

// Logs, once per template and path, that `owner` found nothing at `path` under `from`.
void ReportMissingNode(const platform::Transform* from, std::string_view path,
                       std::string_view component);

// The node at `node.path` under `from`; a missing node (or one without the component) is an
// error naming the template and the path, logged once.
template <class T>
T* Need(platform::Transform* from, Node<T> node) {
    if (!from) return nullptr;
    platform::Transform* child = from->Find(node.path);
    T* found = nullptr;
    if constexpr (std::is_same_v<T, platform::Transform>) {
        found = child;
    } else if constexpr (std::is_same_v<T, platform::SceneObject>) {
        found = child ? child->gameObject() : nullptr;
    } else {
        found = child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
    if (!found) ReportMissingNode(from, node.path, ComponentName<T>());
    return found;
}
template <class T>
T* Need(platform::SceneObject* from, Node<T> node) {
    return from ? Need(from->transform(), node) : nullptr;
}

}  // namespace game
