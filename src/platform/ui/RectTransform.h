#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Canvas;
class Graphic;
class CanvasGroup;
class LayoutGroup;

// The offset turned by degrees counter-clockwise with y up (canvas space); with y down (screen
// pixels) the same call turns it clockwise, which undoes a counter-clockwise turn.
glm::vec2 Turned(glm::vec2 v, float degrees);

// An axis-aligned rectangle. Screen rectangles are in pixels from the top-left corner of the
// screen, y growing downwards.
struct UiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

// The rectangle of an interface element relative to its parent's rectangle: anchors (fractions
// of the parent's rectangle), pivot (fraction of its own), the pivot's offset from the anchor
// reference point and the size beyond the anchors' span. Canvas units are reference pixels with
// y growing upwards.
//
// The anchored position and the object's local position are two views of one value: the local
// position is the pivot relative to the parent's pivot. Moving the transform (a tween, a path)
// moves the anchored position; the layout pass keeps the two in step.
class RectTransform : public Component {
public:
    RectTransform() { SetWantsUpdate(false); }
    // The element's rectangle transform, or nullptr.
    static RectTransform* Of(const SceneObject* object);
    static RectTransform* Of(const Component* c) { return c ? Of(c->gameObject()) : nullptr; }
    // Adds one when missing.
    static RectTransform& Ensure(SceneObject& object);

    glm::vec2 anchorMin() const { return m_anchorMin; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(glm::vec2 v) { m_anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { m_anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void SetPivot(glm::vec2 v) { m_pivot = v; }
    void SetAnchoredPosition(glm::vec2 p);
    void SetSizeDelta(glm::vec2 s) { m_sizeDelta = s; }
    // Sets the size along one axis (0 = x, 1 = y) given the current anchors and the parent's
    // last resolved size.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Results of the last layout pass.
    // Own size in canvas units (before scale).
    glm::vec2 size() const { return m_size; }
    // Pivot in the canvas's own space, and the accumulated scale of the transforms above.
    glm::vec2 canvasPosition() const { return m_canvasPos; }
    glm::vec2 canvasScale() const { return m_canvasScale; }
    // Rectangle in canvas units (x, y of the lower-left corner, y up).
    UiRect canvasRect() const { return m_canvasRect; }
    // Rectangle on the screen in pixels (for a turned element, the box around it); empty for
    // world-space canvases without a camera.
    UiRect screenRect() const { return m_screenRect; }
    // Product of the canvas groups' alpha above and on this element.
    float groupAlpha() const { return m_groupAlpha; }
    // Every canvas group above allows interaction / pointer hits.
    bool groupInteractable() const { return m_groupInteractable; }
    bool groupBlocksRaycasts() const { return m_groupBlocks; }
    // Laid out in the last pass (active in the hierarchy under a canvas).
    bool visible() const;
    Canvas* canvas() const { return m_canvas; }
    // Rotation about z in degrees (counter-clockwise), accumulated down the tree; a child's
    // offset from its parent turns with the parent.
    float canvasRotation() const { return m_canvasRotation; }
    // Whether the screen point lies on the element as drawn (inside its turned rectangle).
    bool HitsScreenPoint(glm::vec2 p) const;
    // The rectangle as drawn before its rotation (pixels); screenRect() when it is not turned.
    UiRect drawRect() const { return m_drawRect; }
    // Where the pivot is on the screen (pixels): the point a turned element is drawn around.
    glm::vec2 screenPivot() const { return {m_pivotRect.x, m_pivotRect.y}; }

    // The drawable, group and layout group on the same object (cached from its components).
    Graphic* graphic() const { return m_graphic; }
    CanvasGroup* group() const { return m_group; }
    LayoutGroup* layoutGroup() const { return m_layoutGroup; }

    void ReadFields(const nlohmann::json& j);

private:
    friend class UiLayout;
    void RefreshCache();

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.f};
    glm::vec2 m_sizeDelta{100.f};

    glm::vec2 m_offset{0.f};   // local position minus anchored position, from the last pass
    glm::vec2 m_written{0.f};  // local position the layout wrote last
    glm::vec2 m_parentSize{0.f};
    glm::vec2 m_size{0.f};
    glm::vec2 m_canvasPos{0.f};
    glm::vec2 m_canvasScale{1.f};
    float m_canvasRotation = 0.f;
    UiRect m_canvasRect{};
    UiRect m_screenRect{};
    UiRect m_drawRect{};
    UiRect m_pivotRect{};  // x, y: the pivot on the screen (turned elements only)
    float m_groupAlpha = 1.f;
    bool m_groupInteractable = true;
    bool m_groupBlocks = true;
    Canvas* m_canvas = nullptr;
    uint64_t m_pass = 0;
    size_t m_componentCount = 0;
    Graphic* m_graphic = nullptr;
    CanvasGroup* m_group = nullptr;
    LayoutGroup* m_layoutGroup = nullptr;
};

// Group alpha, interactability and pointer blocking for an element and everything below it.
class CanvasGroup : public Component {
public:
    CanvasGroup() { SetWantsUpdate(false); }
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void ReadFields(const nlohmann::json& j);
};

}  // namespace platform
