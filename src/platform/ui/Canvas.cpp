/*
 * Keeps the registry of canvases and lays out each root's tree from the top down. A pass fits the
 * canvas, then walks the transforms depth first, each child building its Frame (position, scale,
 * rotation, group state) from its parent's. The results are stored in the RectTransforms, and the
 * elements are appended to the canvas's draw list, which drawing and hit tests walk later. Whether
 * a canvas is a root is cached against two change counters, so code that adds or removes a canvas
 * must bump the canvas counter.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Screen.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

void Canvas::Awake() {
    if (std::find(s_all.begin(), s_all.end(), this) == s_all.end()) s_all.push_back(this);
    m_order = s_nextOrder++;
    // A new canvas can turn canvases below it into nested ones, so every cached isRoot answer has
    // to expire, not just this one's.
    ++s_canvasChanges;
    RectTransform::Ensure(*gameObject());
}

void Canvas::OnDestroy() {
    std::erase(s_all, this);
    ++s_canvasChanges;
}

void Canvas::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    EnumField(j, "renderMode", renderMode,
              {{"ScreenSpace", CanvasRenderMode::ScreenSpace},
               {"WorldSpace", CanvasRenderMode::WorldSpace}});
    Vec2(j, "referenceResolution", referenceResolution);
    Get(j, "matchWidthOrHeight", matchWidthOrHeight);
    Get(j, "sortingOrder", sortingOrder);
}

bool Canvas::isRoot() const {
    // Kept until a parent changes or a canvas comes or goes anywhere.
    if (m_rootKnown && m_rootParents == Transform::parentChanges() &&
        m_rootCanvases == s_canvasChanges)
        return m_root;
    m_root = true;
    for (Transform* t = gameObject()->transform()->parent(); t && m_root; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) m_root = false;
    m_rootKnown = true;
    m_rootParents = Transform::parentChanges();
    m_rootCanvases = s_canvasChanges;
    return m_root;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : s_all)
        if (!c->isDestroyed() && c->isRoot()) roots.push_back(c);
    std::sort(roots.begin(), roots.end(), DrawsBefore);
    return roots;
}

bool Canvas::DrawsBefore(const Canvas* a, const Canvas* b) {
    const bool wa = a->renderMode == CanvasRenderMode::WorldSpace;
    const bool wb = b->renderMode == CanvasRenderMode::WorldSpace;
    if (wa != wb) return wa;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Both canvases have the same mode here, so depth is compared only between two world-space
    // ones. It is the value from their last layout, not a fresh one.
    if (wa && a->m_depth != b->m_depth) return a->m_depth > b->m_depth;
    return a->m_order < b->m_order;
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Canvas y points up and pixel y down, hence the minus. On a 1080 by 1920 screen at factor 1,
    // canvas point (100, 200) lands on pixel (640, 760).
    return {w * 0.5f + p.x * m_scaleFactor, h * 0.5f - p.y * m_scaleFactor};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = m_scaleFactor > 0.f ? m_scaleFactor : 1.f;
    return {(p.x - w * 0.5f) / s, (h * 0.5f - p.y) / s};
}

struct UiLayout::Frame {
    glm::vec2 size{0.f};
    glm::vec2 pivot{0.5f};
    glm::vec2 canvasPos{0.f};
    glm::vec2 scale{1.f};
    float rotation = 0.f;  // degrees, accumulated: children's offsets turn with it
    float alpha = 1.f;
    bool interactable = true;
    bool blocks = true;
};

void UiLayout::Run() {
    ++s_pass;
    // Index loop without a copy: root canvases are few, and sorting them allocates nothing
    // once the order is settled.
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : Canvas::s_all)
        if (!c->isDestroyed() && c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
    for (Canvas* c : roots) Run(*c);
}

void UiLayout::Run(Canvas& canvas) {
    // A single canvas can be laid out on demand before any full pass. Starting the count at 1
    // keeps its elements from being stamped with 0, the value that stands before any layout.
    if (s_pass == 0) ++s_pass;
    canvas.m_drawList.clear();
    RectTransform& rt = RectTransform::Ensure(*canvas.gameObject());
    // The canvas's own rectangle: its pivot is the origin of canvas space.
    Frame root;
    root.size = FitCanvas(canvas, rt);
    root.pivot = rt.m_pivot;
    rt.RefreshCache();
    rt.m_canvas = &canvas;
    rt.m_pass = s_pass;
    rt.m_size = root.size;
    rt.m_parentSize = root.size;
    ApplyGroup(rt, root);
    StoreFrame(rt, root);
    PlaceOnScreen(canvas, rt, root);
    canvas.m_drawList.push_back(&rt);
    LayOutContent(rt);
    LayOutChildren(canvas, *canvas.transform(), root);
}

glm::vec2 UiLayout::FitCanvas(Canvas& canvas, RectTransform& rt) {
    if (canvas.renderMode != CanvasRenderMode::ScreenSpace) {
        canvas.m_scaleFactor = 1.f;
        const Camera* camera = Camera::main();
        // DrawsBefore orders world-space canvases by this depth, so it is renewed on each layout
        // as the camera or the canvas moves.
        canvas.m_depth = camera ? camera->WorldToScreenPoint(canvas.transform()->position()).z : 0.f;
        return rt.m_sizeDelta;
    }
    // A screen reported as 0 wide would make the logarithm below infinite, so both sides count as
    // at least one pixel.
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    const glm::vec2 ref = glm::max(canvas.referenceResolution, glm::vec2(1.f));
    const float m = std::clamp(canvas.matchWidthOrHeight, 0.f, 1.f);
    const float logW = std::log2(w / ref.x), logH = std::log2(h / ref.y);
    // Blending logarithms makes opposite ratios cancel. With the screen twice the reference width
    // and half its height, logW is 1 and logH is -1, so match 0.5 gives factor 1, where a plain
    // average of 2 and 0.5 would give 1.25.
    canvas.m_scaleFactor = std::exp2(logW + (logH - logW) * m);
    // The canvas fills the screen; one world unit is 100 canvas units.
    rt.m_anchorMin = rt.m_anchorMax = glm::vec2(0.5f);
    rt.m_pivot = glm::vec2(0.5f);
    rt.m_sizeDelta = glm::vec2(w, h) / canvas.m_scaleFactor;
    Transform* t = canvas.transform();
    t->SetLocalPosition(glm::vec3(0.f));
    t->SetLocalScale(glm::vec3(0.01f));
    t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    rt.m_anchoredPosition = glm::vec2(0.f);
    // Records the position just set as the layout's own. If this canvas is later nested under
    // another, PlaceInParent will not mistake it for a move made from outside.
    rt.m_written = glm::vec2(0.f);
    rt.m_offset = glm::vec2(0.f);
    return rt.m_sizeDelta;
}

void UiLayout::LayOutChildren(Canvas& canvas, Transform& node, const Frame& parent) {
    // Depth first in sibling order.
    for (Transform* child : node.children()) {
        SceneObject* obj = child->gameObject();
        // Skips the whole subtree: nothing below is stamped with this pass or added to the draw
        // list.
        if (!obj->activeSelf()) continue;
        RectTransform* r = RectTransform::Of(obj);
        if (!r) {
            // A plain object: its children lay out against the same rectangle, moved by its
            // local position.
            Frame f = parent;
            const glm::vec3& lp = child->localPosition();
            // Size and pivot stay those of the parent frame, so anchors below a plain object still
            // resolve against the nearest rectangle above it.
            f.canvasPos += Turned(parent.scale * glm::vec2(lp.x, lp.y), parent.rotation);
            f.scale *= glm::vec2(child->localScale());
            LayOutChildren(canvas, *child, f);
            continue;
        }
        r->RefreshCache();
        r->m_canvas = &canvas;
        r->m_pass = s_pass;
        r->m_parentSize = parent.size;
        Frame f = PlaceInParent(*child, *r, parent);
        ApplyGroup(*r, f);
        StoreFrame(*r, f);
        PlaceOnScreen(canvas, *r, f);
        canvas.m_drawList.push_back(r);
        // Content comes before the children because a layout group arranges them, and
        // PlaceInParent must then read the values it has set.
        LayOutContent(*r);
        LayOutChildren(canvas, *child, f);
    }
}

UiLayout::Frame UiLayout::PlaceInParent(Transform& t, RectTransform& r, const Frame& parent) {
    // Pick up a move made through the transform since the last pass.
    const glm::vec3& lp = t.localPosition();
    glm::vec2 local(lp.x, lp.y);
    // m_offset still holds the last pass's value here, so this must run before it is recomputed
    // below. With offset 50 and written position 60, a transform moved to 80 gives an anchored
    // position of 30.
    if (local != r.m_written) r.m_anchoredPosition = local - r.m_offset;
    const glm::vec2 pmin = -parent.pivot * parent.size;
    const glm::vec2 amin = pmin + r.m_anchorMin * parent.size;
    const glm::vec2 amax = pmin + r.m_anchorMax * parent.size;
    // Per axis, with parent size 200 and pivot 0.5, the parent's low edge is -100. Anchors 0 and 1
    // span 200, so a size delta of -20 gives 180. Anchors both at 1 span nothing: the size is the
    // delta itself, and an anchored position of -30 puts the pivot at 70.
    r.m_size = (amax - amin) + r.m_sizeDelta;
    r.m_offset = amin + (amax - amin) * r.m_pivot;
    local = r.m_anchoredPosition + r.m_offset;
    // The transform is written only when the result differs from it or from the last write, so
    // elements at rest do not touch it. Its z is not the layout's and is passed through.
    if (local != r.m_written || glm::vec2(lp.x, lp.y) != local) {
        r.m_written = local;
        t.SetLocalPosition({local.x, local.y, lp.z});
    }
    Frame f;
    const glm::quat& q = t.localRotation();
    float rot = 0.f;
    if (q.w != 1.f) {  // Euler angles only for rotated elements (they are rare)
        rot = t.localEulerAngles().z;
        // Brings 350 degrees to -10, so small turns either way stay small when added up along the
        // tree.
        if (rot > 180.f) rot -= 360.f;
    }
    f.rotation = parent.rotation + rot;
    // The offset is scaled and turned by the parent only. The element's own scale and rotation go
    // into the frame and act on its content and children.
    f.canvasPos = parent.canvasPos + Turned(parent.scale * local, parent.rotation);
    f.scale = parent.scale * glm::vec2(t.localScale());
    f.size = r.m_size;
    f.pivot = r.m_pivot;
    f.alpha = parent.alpha;
    f.interactable = parent.interactable;
    f.blocks = parent.blocks;
    return f;
}

void UiLayout::ApplyGroup(const RectTransform& r, Frame& f) {
    if (CanvasGroup* g = r.m_group; g && g->enabled()) {
        // Groups can only restrict: 0.5 inside 0.5 shows at 0.25, and an inner group cannot
        // restore interaction or blocking that an outer one has switched off.
        f.alpha *= g->alpha;
        f.interactable = f.interactable && g->interactable;
        f.blocks = f.blocks && g->blocksRaycasts;
    }
}

void UiLayout::StoreFrame(RectTransform& r, const Frame& f) {
    r.m_canvasPos = f.canvasPos;
    r.m_canvasScale = f.scale;
    r.m_canvasRotation = f.rotation;
    r.m_groupAlpha = f.alpha;
    r.m_groupInteractable = f.interactable;
    r.m_groupBlocks = f.blocks;
}

void UiLayout::PlaceOnScreen(const Canvas& canvas, RectTransform& r, const Frame& f) {
    const glm::vec2 lo = f.canvasPos - r.m_pivot * r.m_size * f.scale;
    const glm::vec2 hi = lo + r.m_size * f.scale;
    // A negative scale swaps the corners: size 100, pivot 0.5 and scale -1 at the origin give lo
    // 50 and hi -50. The code below needs them in ascending order.
    glm::vec2 mn = glm::min(lo, hi), mx = glm::max(lo, hi);
    // m_drawRect keeps the unturned rectangle, since the renderer applies the rotation itself.
    ToScreen(canvas, mn, mx, r.m_drawRect);
    if (f.rotation != 0.f) {
        // Hits and the dump use the box around the turned rectangle.
        const glm::vec2 corners[] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
        glm::vec2 a(INFINITY), b(-INFINITY);
        for (glm::vec2 k : corners) {
            const glm::vec2 p = f.canvasPos + Turned(k - f.canvasPos, f.rotation);
            a = glm::min(a, p);
            b = glm::max(b, p);
        }
        mn = a;
        mx = b;
        ToScreen(canvas, mn, mx, r.m_screenRect);
        // Equal corners give an empty box whose position is the pivot on screen. It is written
        // only for turned elements.
        ToScreen(canvas, f.canvasPos, f.canvasPos, r.m_pivotRect);
    } else {
        r.m_screenRect = r.m_drawRect;
    }
    r.m_canvasRect = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

void UiLayout::ToScreen(const Canvas& canvas, glm::vec2 lo, glm::vec2 hi, UiRect& out) {
    glm::vec2 a, b;
    if (canvas.renderMode == CanvasRenderMode::ScreenSpace) {
        a = canvas.CanvasToScreen(lo);
        b = canvas.CanvasToScreen(hi);
    } else {
        const auto& project = Canvas::WorldToScreen();
        const Transform* t = canvas.transform();
        // One corner that cannot be projected empties the whole rectangle, rather than leaving one
        // built from a single valid point.
        if (!project || !project(t->TransformPoint(glm::vec3(lo, 0.f)), a) ||
            !project(t->TransformPoint(glm::vec3(hi, 0.f)), b)) {
            out = {};
            return;
        }
    }
    // The lower canvas corner has the larger pixel y, so the corners are put in order again here.
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void UiLayout::LayOutContent(RectTransform& r) {
    if (r.m_layoutGroup && r.m_layoutGroup->enabled()) r.m_layoutGroup->Arrange(r);
    // m_size must already be final, because the lines wrap to it. The cast relies on Kind::Text
    // being reported by Text objects alone.
    if (r.m_graphic && r.m_graphic->kind() == Graphic::Kind::Text)
        static_cast<Text*>(r.m_graphic)->Layout(r.m_size);
}

}  // namespace platform
