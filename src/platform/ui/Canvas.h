#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };

// The root of an interface tree. A screen-space canvas covers the screen: its reference
// resolution is scaled to the screen by 2^lerp(log2(w/refW), log2(h/refH), match), so at
// match 0 widths match and at 1 heights match. Its transform maps one world unit to 100
// canvas units with the origin at the screen's centre. A world-space canvas is a rectangle
// placed in the scene by its transform; its screen rectangles come from the world-to-screen
// projection the host's camera installs.
//
// A canvas below another canvas adds nothing of its own: it is drawn as part of its root.
//
// Drawing: walk RootCanvases() in order and each one's drawList() in order (later on top). For
// an element `rt` whose graphic() is enabled: its drawRect() (pixels, top-left origin), turned by
// canvasRotation() about screenPivot(), the colour graphic()->drawColor() (group alpha in).
// An Image gives sprite() (its path(), natural size), type, border (sprite pixels; scale by
// scaleFactor() × canvasScale()), fill method, origin and amount; no sprite draws a plain
// rectangle. A Text gives lines() with x, y (canvas units from the rectangle's upper-left
// corner) and runs() (tagged runs have their own colour), resolvedFontSize() and bold(): draw at
// resolvedFontSize × scaleFactor × canvasScale pixels.
class Canvas : public Component {
public:
    Canvas() { SetWantsUpdate(false); }
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;
    // Root canvases draw world-space ones first (they belong to the scene, behind the screen's
    // interface), then ascending order; world-space ones of one order farther from the main
    // camera first (a nearer panel covers a farther label); ties: creation order. Hits test
    // the reverse.
    int sortingOrder = 0;

    void Awake() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& j);

    bool isRoot() const;
    int creationOrder() const { return m_order; }
    // A world-space root canvas's distance along the main camera's view at the last layout
    // (0 without a camera, and for screen-space ones).
    float depth() const { return m_depth; }
    // Canvas units per screen pixel's inverse: screen pixels per canvas unit.
    float scaleFactor() const { return m_scaleFactor; }
    // Elements laid out in the last pass, in drawing order (parents before children, siblings
    // in order). Hidden subtrees are absent. Renderers walk this list.
    const std::vector<RectTransform*>& drawList() const { return m_drawList; }

    // Canvas point (y up, origin at the canvas pivot) to screen pixels.
    glm::vec2 CanvasToScreen(glm::vec2 p) const;
    glm::vec2 ScreenToCanvas(glm::vec2 p) const;

    // Root canvases in drawing order.
    static std::vector<Canvas*> RootCanvases();
    // Drawing order of root canvases: true when `a` draws below `b`. Total (creation order
    // breaks ties).
    static bool DrawsBefore(const Canvas* a, const Canvas* b);
    static const std::vector<Canvas*>& All() { return s_all; }
    // World point to screen pixels for world-space canvases; unset: they get no screen rects.
    using Projector = std::function<bool(const glm::vec3& world, glm::vec2& screen)>;
    static void SetWorldToScreen(Projector p) { s_project = std::move(p); }
    static const Projector& WorldToScreen() { return s_project; }

private:
    friend class UiLayout;
    float m_scaleFactor = 1.f;
    float m_depth = 0.f;
    std::vector<RectTransform*> m_drawList;
    int m_order = 0;
    static inline std::vector<Canvas*> s_all;
    static inline int s_nextOrder = 0;
    // isRoot's answer and what it was worked out under.
    mutable bool m_root = true;
    mutable bool m_rootKnown = false;
    mutable uint64_t m_rootParents = 0, m_rootCanvases = 0;
    static inline uint64_t s_canvasChanges = 0;
    static inline Projector s_project;
};

// Resolves every root canvas: rectangles, groups, layout groups and texts, once a frame
// after the components' update (and on demand before hit tests).
class UiLayout {
public:
    static void Run();
    static void Run(Canvas& canvas);
    // The frame driver's pass once a frame; a host that shows nothing (the balance simulator)
    // turns it off, and hit tests still lay out on demand.
    static void FramePass() {
        if (s_perFrame) Run();
    }
    static void SetPerFrame(bool on) { s_perFrame = on; }
    static uint64_t pass() { return s_pass; }

private:
    struct Frame;
    // The steps of a pass, in order for each element.
    // A screen-space canvas's scale factor and full-screen rectangle; the canvas's size.
    static glm::vec2 FitCanvas(Canvas& canvas, RectTransform& rt);
    static void LayOutChildren(Canvas& canvas, Transform& node, const Frame& parent);
    // Anchors, size and local position inside the parent; the element's frame in canvas space.
    static Frame PlaceInParent(Transform& t, RectTransform& r, const Frame& parent);
    // An enabled CanvasGroup on the element folds into the frame's alpha, interactable, blocks.
    static void ApplyGroup(const RectTransform& r, Frame& f);
    static void StoreFrame(RectTransform& r, const Frame& f);
    // The draw, hit and canvas rectangles (a turned element hits by the box around it).
    static void PlaceOnScreen(const Canvas& canvas, RectTransform& r, const Frame& f);
    static void ToScreen(const Canvas& canvas, glm::vec2 lo, glm::vec2 hi, UiRect& out);
    // The element's layout group arranges its children; its text wraps to its size.
    static void LayOutContent(RectTransform& r);
    static inline uint64_t s_pass = 0;
    static inline bool s_perFrame = true;
};

}  // namespace platform
