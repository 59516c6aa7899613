/*
 * Plays the game through its drawn interface: an action looks up a button, taps it as a finger
 * would, then compares the economy with what it was before the tap. The public actions meet in
 * Press, which closes leftover windows, finds a free point on the button, drags the scene when
 * that may help, taps and asks the caller's effect check. The first fault text is kept in m_fault
 * and turns later presses away. Game time run by taps, drags and waits adds up in m_elapsed until
 * TakeElapsed hands it over.
 */
#include "app/ScreenPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/GameHost.h"
#include "app/ScreenTap.h"
#include "app/UiDump.h"
#include "config/RefFloor.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/BaseWindow.h"
#include "ui/UiNodes.h"
#include "ui/WindowMgr.h"
#include "view/FactoryUI.h"
#include "view/FactoryView.h"
#include "view/FactoryViewMgr.h"
#include "view/FloorUI.h"
#include "view/FloorView.h"

namespace game {
namespace {

// One drag asks for at most 0.3 of the screen height, so eight reach about 2.4 heights.
constexpr int kMaxDrags = 8;
// A try runs at least half a second, so a window gets about 20 game seconds to become closable.
constexpr int kMaxCloseTries = 40;

// The bottom bar's button at a path of its node table.
platform::Button* BottomButton(std::string_view path) {
    const std::string full = "MainWindow/" + std::string(nodes::main_window::Bottom.path) + "/" +
                             std::string(path);
    platform::SceneObject* o = FindElement(full);
    // Null both for a missing element and for one without a Button; Press turns it into a
    // "missing" fault.
    return o ? o->GetComponent<platform::Button>() : nullptr;
}

FactoryView* CurrentView() {
    return FactoryViewMgr::Instance().currentFactoryView;
}

double PoolOnScreen() {
    const FactoryInfo* f = FactoryMgr::Instance().GetCurrentFactory();
    return f ? f->Coin() : 0.0;
}

// A visible, interactable button that dismisses the window (close, OK, or "no" to a question),
// nullptr when it has none now.
platform::Button* CloseButtonOf(BaseWindow* w) {
    if (!w) return nullptr;
    platform::Button* found = nullptr;
    // Depth first in child order, and the first match ends the search. An inactive object hides
    // its whole subtree.
    std::function<void(platform::Transform*)> walk = [&](platform::Transform* t) {
        if (found || !t->gameObject()->activeSelf()) return;
        const std::string& name = t->gameObject()->name();
        if (name == "btnClose" || name == "btnOK" || name == "btnOk" || name == "btnNo") {
            auto* b = t->gameObject()->GetComponent<platform::Button>();
            // A matching button that is not interactable does not end the search: its children and
            // the rest of the tree are still tried.
            if (b && b->IsInteractable()) {
                found = b;
                return;
            }
        }
        for (platform::Transform* c : t->children()) walk(c);
    };
    walk(w->transform());
    return found;
}

// Windows that belong to the main screen. CloseWindows neither closes them nor waits for them.
bool IsMainScreen(std::string_view name) {
    return name == "MainWindow" || name == "TopDataWindow" || name == "MsgTipWindow";
}

}  // namespace

ScreenPlayer::ScreenPlayer(GameHost& host) : m_host(host) {}

// Reading resets the sum, so a caller that adds it to its own clock counts no second twice.
double ScreenPlayer::TakeElapsed() {
    const double e = m_elapsed;
    m_elapsed = 0.0;
    return e;
}

void ScreenPlayer::Tap(glm::vec2 at) {
    TapAt(m_host, at);
    ++m_taps;
    // TapAt runs two frames, one for the press and one for the release.
    m_elapsed += 2.0 * m_host.dt();
}

void ScreenPlayer::Run(double seconds) {
    // Rounded to whole frames, at least one: 0.5 s at a dt of 0.1 runs 5 frames, and 0.01 s still
    // runs 1.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / m_host.dt())));
    for (int i = 0; i < frames; ++i) m_host.Frame();
    // Adds the frames really run, not the seconds asked for, so rounding cannot pull the caller's
    // clock away from the game's.
    m_elapsed += frames * static_cast<double>(m_host.dt());
}

// Later faults are dropped, since the first names the cause. The result is false so that a caller
// can return it directly.
bool ScreenPlayer::Fail(std::string text) {
    if (m_fault.empty()) {
        m_fault = std::move(text);
        platform::Log::Error("screen player: " + m_fault);
    }
    return false;
}

void ScreenPlayer::CloseWindows() {
    if (!m_fault.empty()) return;
    for (int tries = 0; tries < kMaxCloseTries; ++tries) {
        // Read anew on each try, as a tap can close one window and bring up another.
        const auto& open = WindowMgr::Instance().openList();
        // Searched from the back, so the window opened last is dealt with first.
        auto top = std::find_if(open.rbegin(), open.rend(),
                                [](const std::string& n) { return !IsMainScreen(n); });
        if (top == open.rend()) return;
        const std::string name = *top;
        BaseWindow* w = WindowMgr::Instance().GetWindow(name);
        platform::Button* close = CloseButtonOf(w);
        platform::UiLayout::Run();
        glm::vec2 at;
        if (!close || !FingerPoint(close->gameObject(), at).empty()) {
            // Not closable yet (an advertisement counts down, a window animates in).
            Run(0.5);
            continue;
        }
        Tap(at);
        Run(0.5);
    }
    // The last try may have closed the last window, so the list is looked at once more before a
    // fault is raised.
    const auto& open = WindowMgr::Instance().openList();
    for (const std::string& n : open)
        if (!IsMainScreen(n)) {
            Fail("closing windows: " + n + " stays open (no close button takes a tap)");
            return;
        }
}

// Drags the scene until the element's centre is on screen and free, at most a few times.
bool ScreenPlayer::Reveal(platform::SceneObject* element) {
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    for (int i = 0; i < kMaxDrags; ++i) {
        platform::UiLayout::Run();
        glm::vec2 at;
        if (FingerPoint(element, at).empty()) return true;
        platform::RectTransform* rt = platform::RectTransform::Of(element);
        if (!rt) return false;
        const platform::UiRect r = rt->screenRect();
        const float y = r.y + r.height * 0.5f;
        // The way from the element's centre to mid-height, capped per drag. On a screen 1920 high,
        // a centre at 2500 gives 960 - 2500 = -1540, capped to -576, a drag upwards.
        const float move = std::clamp(h * 0.5f - y, -0.3f * h, 0.3f * h);
        // The element is already at mid-height and still not free, so more dragging would not
        // help.
        if (std::abs(move) < 1.f) return false;
        // The drag starts where nothing of the interface is, so the scene takes it.
        glm::vec2 from{-1.f, -1.f};
        // A negative from.x means no free point yet. The inner break leaves one row, and the outer
        // condition then ends the scan.
        for (float fy = 0.35f; fy <= 0.65f && from.x < 0.f; fy += 0.05f)
            for (float fx = 0.15f; fx <= 0.85f; fx += 0.1f)
                if (!platform::EventSystem::Raycast({fx * w, fy * h})) {
                    from = {fx * w, fy * h};
                    break;
                }
        if (from.x < 0.f) return false;
        constexpr int kDragFrames = 10;
        // The x stays the same, so the drag is vertical, and its end is kept a pixel inside the
        // screen.
        DragAt(m_host, from, {from.x, std::clamp(from.y + move, 1.f, h - 1.f)}, kDragFrames);
        // The two extra frames are the press and the release.
        m_elapsed += (kDragFrames + 2) * static_cast<double>(m_host.dt());
        Run(1.0);  // the camera glides to where the drag left it
    }
    return false;
}

// The effect is asked right after the tap with no wait in between, so it must test something that
// changes within the tap's frames. The caller finds the button before windows are closed here, so
// the pointer has to stay valid through that.
bool ScreenPlayer::Press(std::string_view action, platform::Button* button,
                         const std::function<bool()>& effect) {
    if (!m_fault.empty()) return false;
    CloseWindows();
    if (!m_fault.empty()) return false;
    const std::string what(action);
    if (!button) return Fail(what + ": its button is missing");
    platform::SceneObject* o = button->gameObject();
    // Taken before the tap, so the fault text needs nothing from the object afterwards.
    const std::string path = ElementPath(o);
    platform::UiLayout::Run();
    glm::vec2 at;
    std::string why = FingerPoint(o, at);
    // Dragging can uncover an element or bring it on screen, but not show or enable it. The
    // reasons are compared as exact text, leading space included, so they must match FingerPoint's
    // wording.
    if (!why.empty() && why != " is hidden" && why != " is not interactable" && Reveal(o))
        why = FingerPoint(o, at);
    if (!why.empty()) return Fail(what + ": " + path + why);
    Tap(at);
    if (!effect()) return Fail(what + ": a tap on " + path + " had no effect");
    if (afterPress) {
        // The kind is the press without its floor number.
        std::string kind = what;
        // "build floor 12" loses "2", "1" and the space and becomes "build floor"; "collect" stays
        // as it is.
        while (!kind.empty() && (std::isdigit(static_cast<unsigned char>(kind.back())) ||
                                 kind.back() == ' '))
            kind.pop_back();
        afterPress(kind);
    }
    return true;
}

bool ScreenPlayer::MoveFactory(bool next) {
    const int before = FactoryMgr::Instance().CurFactoryID();
    auto* button = BottomButton(next ? nodes::bottom_panel::Next.path : nodes::bottom_panel::Pre.path);
    if (!Press(next ? "next factory" : "previous factory", button,
               [&] { return FactoryMgr::Instance().CurFactoryID() != before; }))
        return false;
    Run(1.0);  // the camera slides to the factory
    return true;
}

bool ScreenPlayer::UpgradeFloor(FloorInfo& floor) {
    // Used only in the press's name; 0 stands for a floor without a reference entry.
    const int id = floor.refFloor() ? floor.refFloor()->FloorID : 0;
    FactoryView* view = CurrentView();
    FloorView* fv = view ? view->GetFloorViewWithInfo(&floor) : nullptr;
    platform::Button* button = fv && fv->floorUI ? fv->floorUI->btnUpgrade : nullptr;
    const int level = floor.Level();
    // Any rise counts, so a tap that buys several levels passes too.
    return Press("upgrade floor " + std::to_string(id), button,
                 [&] { return floor.Level() > level; });
}

bool ScreenPlayer::BuildFloor(FloorInfo& floor) {
    const int id = floor.refFloor() ? floor.refFloor()->FloorID : 0;
    FactoryView* view = CurrentView();
    FactoryUI* panel = view ? view->FactoryUI_.get() : nullptr;
    const FloorState state = floor.State;
    // The sign the panel shows: the price sign, or the permit once a build timer has run.
    platform::Button* button = nullptr;
    if (panel) {
        button = panel->btnUnlock;
        // If neither sign is active, btnUnlock stays chosen and the fault can say the button is
        // hidden instead of missing.
        if (!(button && button->gameObject()->activeInHierarchy()) && panel->btnBuilding &&
            panel->btnBuilding->gameObject()->activeInHierarchy())
            button = panel->btnBuilding;
    }
    // Any change of state counts as the effect. The two names also give afterPress two different
    // kinds.
    const bool ok = Press((state == FloorState::Lock ? "build floor " : "open floor ") +
                              std::to_string(id),
                          button, [&] { return floor.State != state; });
    if (ok) Run(0.5);  // the new floor's window or view comes up
    return ok;
}

// The collect button takes the pool of the factory on screen.
void ScreenPlayer::Collect() {
    const double pool = PoolOnScreen();
    if (pool <= 0.0) return;  // nothing to collect: a player would not tap
    // The pool must only shrink, not reach zero, so coins arriving during the tap do not fail it.
    // The result is dropped because a failure stays in m_fault.
    Press("collect", BottomButton(nodes::bottom_panel::Collect.path),
          [&] { return PoolOnScreen() < pool; });
}

}  // namespace game
