#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class RectTransform;
class SceneObject;

// What a pointer event carries.
struct PointerEvent {
    glm::vec2 position{0.f};       // screen pixels
    glm::vec2 pressPosition{0.f};  // where the press began
    glm::vec2 delta{0.f};          // movement since the last event, screen pixels
    RectTransform* hit = nullptr;  // the topmost element under the pointer
};

// Implemented by components that take pointer events. An event goes to the first object,
// from the hit element up through its parents, with a component that handles that kind;
// that component takes it even when it does nothing with it (a disabled button swallows the
// click).
class PointerHandler {
public:
    enum Kinds : unsigned { Down = 1, Up = 2, Click = 4, Enter = 8, Exit = 16, Drag = 32 };
    virtual ~PointerHandler() = default;
    virtual unsigned handledKinds() const = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

// Turns the pointer input of each frame into interface events: the topmost visible element
// with a pointer-target drawable under the pointer is hit (root canvases from the top of
// Canvas::DrawsBefore, so screen-space above world-space, then reverse drawing order); hidden
// elements, groups that do not block and the parts of elements clipped away by a scroll view let
// the pointer through. A scroll view's viewport takes the pointer even without a drawable, so a
// drag between its rows scrolls it. A press on the interface is the
// interface's: pointerOverUI() tells the scene to ignore it.
class EventSystem {
public:
    // Runs once a frame, after the host fed Input.
    static void Process();
    static void Reset();

    // The topmost element hit at a screen point (layout of the last pass), or nullptr.
    static RectTransform* Raycast(glm::vec2 screen);
    // The handler of that kind for an element (itself or a parent), or nullptr.
    static PointerHandler* FindHandler(RectTransform* hit, unsigned kind);

    // The pointer is over the interface (or a press that began there is still held).
    static bool pointerOverUI() { return s_overUI; }
    static float dragThreshold() { return s_dragThreshold; }
    static void SetDragThreshold(float px) { s_dragThreshold = px; }

private:
    static inline bool s_overUI = false;
    static inline float s_dragThreshold = 10.f;
};

// The point lies outside the view of a scroll view above the element (the element is clipped
// away there as it is drawn).
bool ClippedAt(const RectTransform& rt, glm::vec2 screen);

// A handler is live when its component is enabled and active.
bool HandlerLive(PointerHandler* h);

}  // namespace platform
