/*
 * Turns the live UI into JSON and converts between scene objects and slash-separated paths.
 * BuildUiDump walks the draw lists of the root canvases and labels each entry through ElementPath.
 * FindElement goes the other way: it tries the first part of the path as a window name, then the
 * whole path under the UI root, then the root objects of the active scene. Nothing is kept between
 * calls, so a path is resolved against the hierarchy as it stands at that moment.
 */
#include "app/UiDump.h"

#include <cmath>

#include "platform/assets/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace game {

// Climbs from the object through its parents, putting each name in front, until it meets a named
// window or the UI root. For btnCollect under Bottom in MainWindow the path grows from
// "btnCollect" to "Bottom/btnCollect" to "MainWindow/Bottom/btnCollect". The pointer must not be
// null.
std::string ElementPath(const platform::SceneObject* o) {
    std::string path;
    for (const platform::Transform* t = o->transform(); t; t = t->parent()) {
        const platform::SceneObject* g = t->gameObject();
        if (const auto* w = g->GetComponent<BaseWindow>(); w && !w->windowName().empty())
            return path.empty() ? w->windowName() : w->windowName() + "/" + path;
        // The root's own name stays out, because FindElement starts its search among the root's
        // children. The root itself therefore has an empty path.
        if (g->GetComponent<UIRootTwoD>()) return path;
        path = path.empty() ? g->name() : g->name() + "/" + path;
    }
    return path;
}

namespace {
// Like Transform::Find, but among siblings of one name an active one is taken first (rows copied
// from a hidden template share its name).
platform::Transform* FindActiveFirst(platform::Transform* t, std::string_view path) {
    // Each round takes one part off the front and goes down one level. A part that matches no
    // child leaves t null, which ends the loop. Empty parts are skipped, so "a//b/" finds the same
    // element as "a/b".
    while (t && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // The last part has no slash, and npos + 1 wraps to 0, so a plain substr would bring the
        // same part back for the next level down.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        platform::Transform* found = nullptr;
        for (platform::Transform* c : t->children()) {
            if (c->gameObject()->name() != part) continue;
            // A match is replaced only when it is inactive and the new one is active. Of three
            // namesakes that are inactive, active, active, the second is taken.
            if (!found || (!found->gameObject()->activeSelf() && c->gameObject()->activeSelf()))
                found = c;
        }
        t = found;
    }
    return t;
}
}  // namespace

platform::SceneObject* FindElement(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const auto& all = WindowMgr::Instance().allList();
    // A window with this name settles the search: when the rest of the path is not found inside
    // it, the result is nullptr and the layers are not tried.
    if (auto it = all.find(head); it != all.end() && it->second) {
        if (slash == std::string_view::npos) return it->second->gameObject();
        platform::Transform* t = FindActiveFirst(it->second->transform(), path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    if (UIRootTwoD* root = UIRootTwoD::Instance())
        if (platform::Transform* t = FindActiveFirst(root->transform(), path))
            return t->gameObject();
    // The scene's world-space panels: paths start at a root object of the scene.
    platform::Transform* top = nullptr;
    for (platform::SceneObject* o : platform::Scene::Active()->Roots()) {
        if (o->name() != head) continue;
        if (!top || (!top->gameObject()->activeSelf() && o->activeSelf())) top = o->transform();
    }
    if (!top || slash == std::string_view::npos) return top ? top->gameObject() : nullptr;
    platform::Transform* t = FindActiveFirst(top, path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

nlohmann::json BuildUiDump() {
    nlohmann::json list = nlohmann::json::array();
    auto round = [](float v) { return std::round(v * 10.f) / 10.f; };
    for (platform::Canvas* c : platform::Canvas::RootCanvases()) {
        for (platform::RectTransform* rt : c->drawList()) {
            if (!rt->visible()) continue;
            platform::SceneObject* o = rt->gameObject();
            platform::Graphic* g = rt->graphic();
            auto* b = o->GetComponent<platform::Button>();
            // A button stays in the list even with no graphic or a disabled one, since it is
            // reported for its clicks.
            if ((!g || !g->isActiveAndEnabled()) && !b) continue;
            const platform::UiRect r = rt->screenRect();
            nlohmann::json e{{"path", ElementPath(o)},
                             {"rect", {round(r.x), round(r.y), round(r.width), round(r.height)}}};
            // The cast of a null graphic gives null, so a bare button passes both branches and
            // gets no text or sprite.
            if (auto* t = dynamic_cast<platform::Text*>(g)) {
                e["text"] = t->text();
                e["fontSize"] = t->resolvedFontSize();
                if (t->overflowing()) e["overflow"] = true;
            } else if (auto* i = dynamic_cast<platform::Image*>(g)) {
                if (!i->spriteName().empty()) e["sprite"] = i->spriteName();
                if (i->type == platform::ImageType::Filled)
                    e["fill"] = std::round(i->fillAmount * 100.f) / 100.f;
            }
            // The test uses the exact value and the output the rounded one, so an alpha of 0.97 is
            // written as 1.
            if (rt->groupAlpha() < 1.f) e["alpha"] = round(rt->groupAlpha());
            if (b) e["interactable"] = b->IsInteractable();
            list.push_back(std::move(e));
        }
    }
    return list;
}

nlohmann::json BuildWindowsDump() {
    nlohmann::json list = nlohmann::json::array();
    auto& mgr = WindowMgr::Instance();
    for (const std::string& name : mgr.openList()) {
        BaseWindow* w = mgr.GetWindow(name);
        // A listed name for which the manager returns no window is left out.
        if (!w) continue;
        list.push_back({{"name", name},
                        {"group", w->windowInfo()->group},
                        {"state", std::string(w->animState())}});
    }
    return list;
}

}  // namespace game
