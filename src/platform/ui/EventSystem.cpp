/*
 * Turns the pointer's position and button state into calls on PointerHandler components. Raycast
 * finds the topmost element in the canvases' draw lists, and FindHandler climbs from it to the
 * nearest active component that takes the event. Process keeps the handlers found at press time in
 * one shared PressState until release, so up and drag events go to where the press began, wherever
 * the pointer is now.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {
struct PressState {
    bool active = false;
    bool dragging = false;
    glm::vec2 pressPos{0.f};
    glm::vec2 lastPos{0.f};
    PointerHandler* down = nullptr;
    PointerHandler* click = nullptr;
    PointerHandler* drag = nullptr;
    PointerHandler* hover = nullptr;
};
PressState& State() {
    static PressState s;
    return s;
}
}  // namespace

namespace {
// A live scroll view on the object, or nullptr.
const ScrollRect* ScrollOf(const RectTransform& rt) {
    const auto* scroll = rt.gameObject()->GetComponent<ScrollRect>();
    return scroll && scroll->isActiveAndEnabled() ? scroll : nullptr;
}
}  // namespace

bool ClippedAt(const RectTransform& rt, glm::vec2 screen) {
    // Starts at the parent, so a scroll view does not clip itself. Every scroll view above must
    // contain the point, which covers lists nested in lists.
    for (Transform* t = rt.transform()->parent(); t; t = t->parent()) {
        const RectTransform* up = RectTransform::Of(t->gameObject());
        if (!up) continue;
        if (const ScrollRect* scroll = ScrollOf(*up)) {
            const RectTransform* viewport = scroll->viewport();
            if (!(viewport ? viewport : up)->screenRect().Contains(screen)) return true;
        }
    }
    return false;
}

namespace {
// What the pointer can hit: a drawable that takes the pointer, or a scroll view's viewport
// (a drag that starts between its rows scrolls it).
bool PointerTarget(const RectTransform& rt) {
    const Graphic* g = rt.graphic();
    if (g && g->raycastTarget && g->isActiveAndEnabled()) return true;
    return ScrollOf(rt) != nullptr;
}
}  // namespace

bool HandlerLive(PointerHandler* h) {
    // A cross-cast, as PointerHandler is not itself a Component. Null, or a handler that is no
    // component, counts as not live.
    auto* c = dynamic_cast<Component*>(h);
    return c && c->isActiveAndEnabled();
}

RectTransform* EventSystem::Raycast(glm::vec2 screen) {
    // Root canvases from the top of the drawing order: a canvas drawn above the best hit so far
    // (screen-space above the scene's world-space panels) may take the hit from it.
    Canvas* best = nullptr;
    RectTransform* hit = nullptr;
    for (Canvas* c : Canvas::All()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled() || !c->isRoot()) continue;
        // The best hit's canvas draws above this one, so nothing here could win and its list need
        // not be walked.
        if (best && Canvas::DrawsBefore(c, best)) continue;
        const auto& list = c->drawList();
        // Later elements draw on top, so going backwards makes the first match the topmost one and
        // the search can stop there.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            RectTransform* rt = *it;
            if (!rt->visible() || !rt->groupBlocksRaycasts()) continue;
            if (!PointerTarget(*rt)) continue;
            if (!rt->HitsScreenPoint(screen)) continue;
            // A row scrolled out of its list's view is not drawn there, so it takes nothing.
            if (ClippedAt(*rt, screen)) continue;
            best = c;
            hit = rt;
            break;
        }
    }
    return hit;
}

PointerHandler* EventSystem::FindHandler(RectTransform* hit, unsigned kind) {
    if (!hit) return nullptr;
    for (Transform* t = hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            // One matching bit is enough. A search for Enter or Exit can return a handler that
            // takes only Exit, as Button does, so Process checks the exact kind before each call.
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->handledKinds() & kind))
                return h;
        }
    }
    return nullptr;
}

void EventSystem::Reset() {
    // Forgets the press silently: no up, exit or end of drag is sent to the handlers it held.
    State() = PressState{};
    s_overUI = false;
}

void EventSystem::Process() {
    PressState& s = State();
    const glm::vec2 pos = Input::pointerPosition();
    const bool moved = pos != s.lastPos;
    RectTransform* hit = nullptr;
    bool hitDone = false;
    // Casts at most once per call and only when something asks; later uses share that result.
    auto hitNow = [&] {
        if (!hitDone) {
            hit = Raycast(pos);
            hitDone = true;
        }
        return hit;
    };
    auto ev = [&](RectTransform* h) {
        PointerEvent e;
        e.position = pos;
        e.pressPosition = s.pressPos;
        e.delta = pos - s.lastPos;
        e.hit = h;
        return e;
    };
    // Enter / exit follow the pointer while it moves or presses.
    if (moved || Input::pointerPressed() || Input::pointerHeld()) {
        PointerHandler* over = FindHandler(hitNow(), PointerHandler::Enter | PointerHandler::Exit);
        if (over != s.hover) {
            if (s.hover && HandlerLive(s.hover) && (s.hover->handledKinds() & PointerHandler::Exit))
                s.hover->OnPointerExit(ev(hit));
            s.hover = over;
            if (over && (over->handledKinds() & PointerHandler::Enter))
                over->OnPointerEnter(ev(hit));
        }
    }
    if (Input::pointerPressed()) {
        RectTransform* h = hitNow();
        // The values follow PressState's declaration order, so a field inserted there shifts them.
        // Setting lastPos to pos gives the down event a zero delta, and hover carries over because
        // a press does not end it.
        s = PressState{true, false, pos, pos, nullptr, nullptr, nullptr, s.hover};
        s.down = FindHandler(h, PointerHandler::Down);
        s.click = FindHandler(h, PointerHandler::Click);
        s.drag = FindHandler(h, PointerHandler::Drag);
        s_overUI = h != nullptr;
        if (s.down) s.down->OnPointerDown(ev(h));
    }
    if (s.active) {
        if (!s.dragging && s.drag && glm::length(pos - s.pressPos) >= s_dragThreshold &&
            HandlerLive(s.drag)) {
            s.dragging = true;
            PointerEvent e = ev(hit);
            // The first drag event covers all the travel since the press, so the distance spent
            // reaching the threshold is not lost. With a threshold of 10 and positions 0, 6 and
            // 12, the delta is 12, not 6.
            e.delta = pos - s.pressPos;
            s.drag->OnBeginDrag(e);
        } else if (s.dragging && moved && HandlerLive(s.drag)) {
            s.drag->OnDrag(ev(hit));
        }
        // The second test ends a press whose release was not reported. A press and release within
        // one call also pass through here, giving down, up and click in that order.
        if (Input::pointerReleased() || !Input::pointerHeld()) {
            RectTransform* h = hitNow();
            if (s.down && HandlerLive(s.down)) s.down->OnPointerUp(ev(h));
            if (s.dragging) {
                // A press that became a drag ends as a drag and does not click. Otherwise the
                // release must resolve to the same click handler, so letting go over another child
                // of the same button still counts.
                if (HandlerLive(s.drag)) s.drag->OnEndDrag(ev(h));
            } else if (s.click && HandlerLive(s.click) &&
                       FindHandler(h, PointerHandler::Click) == s.click) {
                s.click->OnPointerClick(ev(h));
            }
            s.active = false;
            s.dragging = false;
            s.down = s.click = s.drag = nullptr;
        }
    }
    // During a press s_overUI keeps the answer from where it began. Without a cast in this call
    // the old answer stands.
    if (!s.active && !Input::pointerPressed() && hitDone) s_overUI = hit != nullptr;
    // Stored last, because moved and every delta above compare with the previous call's position.
    s.lastPos = pos;
}

}  // namespace platform
