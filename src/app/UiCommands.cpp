/*
 * Gives the console its interface commands: taps, drags, opening windows, resizing the screen, and
 * printing windows, texts and the whole visible interface. Taps and drags go through the
 * platform's pointer input while the host runs frames, so the game handles them as it would a
 * finger. A tap by path first passes FingerPoint, which refuses an element that a finger could not
 * reach; a tap by coordinates presses whatever is there. Commands that read positions run the
 * layout first, and each returns an empty string on success or the reason it was refused.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Console.h"
#include "app/GameHost.h"
#include "app/ScreenTap.h"
#include "app/UiDump.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/BaseWindow.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace game {

// Press and release each get a frame of their own, so the game sees the pointer down before it
// sees it up. Each tap therefore moves game time on by two frames.
void TapAt(GameHost& host, glm::vec2 p) {
    platform::Input::SetPointerPosition(p);
    platform::Input::PointerDown(p);
    host.Frame();
    platform::Input::PointerUp(p);
    host.Frame();
}

// Runs frames + 2 host frames: one for the press, one for each move, one for the release. With 4
// frames the pointer stands at 0.25, 0.5, 0.75 and 1 of the way, so the last move lands exactly on
// the end point. With 0 frames the loop, and its division, is skipped.
void DragAt(GameHost& host, glm::vec2 from, glm::vec2 to, int frames) {
    platform::Input::SetPointerPosition(from);
    platform::Input::PointerDown(from);
    host.Frame();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        platform::Input::SetPointerPosition(from + (to - from) * t);
        host.Frame();
    }
    platform::Input::PointerUp(to);
    host.Frame();
}

// Returns "" when a finger can click the element, else a reason that starts with a space so the
// caller can put the path before it. The object must not be null and the layout must be up to
// date. The point is written before the last check, so it may be set even when the element turns
// out to be covered.
std::string FingerPoint(platform::SceneObject* o, glm::vec2& at) {
    platform::RectTransform* rt = platform::RectTransform::Of(o);
    if (!o->activeInHierarchy() || !rt || !rt->visible()) return " is hidden";
    auto* button = o->GetComponent<platform::Button>();
    // Casting a null button gives null, so the one test below also covers an object without a
    // button, and the button can be used freely after it.
    auto* handler = dynamic_cast<platform::PointerHandler*>(button);
    if (!handler) return " is not a button";
    if (!button->IsInteractable()) return " is not interactable";
    const platform::UiRect r = rt->screenRect();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    // The rectangle is clipped to the screen so that the point is the middle of the part that
    // shows. On a screen 1000 wide, a button from 900 to 1100 is tapped at x 950, not on the edge
    // at 1000.
    const float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
    const float x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
    if (x1 <= x0 || y1 <= y0) return " is off the screen";
    at = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    // Compares the handler that would take the click, not the object hit, so the topmost element
    // at the point need not be the button's own object.
    platform::RectTransform* hit = platform::EventSystem::Raycast(at);
    if (platform::EventSystem::FindHandler(hit, platform::PointerHandler::Click) != handler)
        return " is covered by " + (hit ? ElementPath(hit->gameObject()) : std::string("nothing"));
    return "";
}

namespace {

constexpr double kMaxDragSeconds = 60.0;

// Both words must parse before the point is written, so on failure it keeps its old value.
bool ParsePoint(const std::string& x, const std::string& y, glm::vec2& out) {
    double a = 0, b = 0;
    if (!ParseDouble(x, a) || !ParseDouble(y, b)) return false;
    out = {static_cast<float>(a), static_cast<float>(b)};
    return true;
}

std::string HitText(glm::vec2 p) {
    platform::UiLayout::Run();
    platform::RectTransform* hit = platform::EventSystem::Raycast(p);
    return hit ? ElementPath(hit->gameObject()) : std::string("nothing");
}

std::string TapPath(ConsoleContext& c, const std::string& path) {
    // The layout must run before FingerPoint, which reads screen rectangles and casts a ray at
    // them.
    platform::UiLayout::Run();
    platform::SceneObject* o = FindElement(path);
    if (!o) return "no element " + Echo(path);
    glm::vec2 at;
    if (std::string why = FingerPoint(o, at); !why.empty()) return path + why;
    TapAt(c.host, at);
    return "";
}

// A path may hold names with single spaces ("Ceo00 (1)"): the words join again.
std::string JoinPath(const Args& a) {
    std::string path;
    for (const std::string& w : a) path += (path.empty() ? "" : " ") + w;
    return path;
}

std::string Tap(ConsoleContext& c, const Args& a) {
    glm::vec2 p;
    if (a.empty()) return "expected: tap PATH | tap X Y";
    // Two words are a point only if both are numbers. A path such as "Ceo00 (1)" also arrives as
    // two words, fails to parse and is joined again as a path.
    if (a.size() != 2 || !ParsePoint(a[0], a[1], p)) return TapPath(c, JoinPath(a));
    // The element is named before the tap, because the tap may change what lies under the point.
    c.out << "tap: " << HitText(p) << "\n";
    TapAt(c.host, p);
    return "";
}

std::string Drag(ConsoleContext& c, const Args& a) {
    glm::vec2 from, to;
    double seconds = 0;
    if (a.size() != 5 || !ParsePoint(a[0], a[1], from) || !ParsePoint(a[2], a[3], to) ||
        !ParseDouble(a[4], seconds) || seconds < 0)
        return "expected: drag X1 Y1 X2 Y2 SECONDS";
    if (seconds > kMaxDragSeconds) return "drag takes at most 60 seconds";
    // Seconds become whole frames of the host's fixed step: 0.5 seconds at a step of 0.02 is 25
    // moves. A drag of 0 seconds still gets one move, so the pointer reaches the end before the
    // release.
    DragAt(c.host, from, to, std::max(1, static_cast<int>(std::lround(seconds / c.host.dt()))));
    return "";
}

std::string Windows(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: windows";
    const auto list = BuildWindowsDump();
    if (list.empty()) c.out << "windows: none open\n";
    for (const auto& w : list)
        c.out << w["name"].get<std::string>() << " group " << w["group"].get<int>() << " "
              << w["state"].get<std::string>() << "\n";
    return "";
}

std::string TextOf(ConsoleContext& c, const Args& a) {
    if (a.empty()) return "expected: text PATH";
    const std::string path = JoinPath(a);
    platform::SceneObject* o = FindElement(path);
    if (!o) return "no element " + Echo(path);
    auto* t = o->GetComponent<platform::Text>();
    if (!t) return Echo(path) + " has no text";
    c.out << t->text() << "\n";
    return "";
}

std::string Ui(ConsoleContext& c, const Args& a) {
    if (a.size() > 1) return "expected: ui [FILE]";
    // Brings the rectangles up to date before they are written out.
    platform::UiLayout::Run();
    return WriteToFileOrOut(c, a, BuildUiDump().dump(1));
}

std::string ScreenSize(ConsoleContext& c, const Args& a) {
    long long w = 0, h = 0;
    // The limits are checked on the wide integers, before the casts to int below could cut them
    // short.
    if (a.size() != 2 || !ParseInt(a[0], w) || !ParseInt(a[1], h) || w < 1 || h < 1 || w > 16384 ||
        h > 16384)
        return "expected: screen WIDTH HEIGHT (1 to 16384 pixels)";
    platform::Screen::SetSize(static_cast<int>(w), static_cast<int>(h));
    // Laying out at once lets the next command see the new rectangles without a frame of game time
    // passing.
    platform::UiLayout::Run();
    (void)c;
    return "";
}

// Designer: any window by name, as its opener would open it (windows that show one item open
// with what they last showed).
std::string OpenWindowCommand(ConsoleContext& c, const Args& a) {
    if (a.size() != 1) return "expected: open WINDOW";
    // An unknown name is refused here, before the manager is asked to open it.
    if (!WindowMgr::Instance().GetWindow(a[0])) return "no window " + Echo(a[0]);
    WindowMgr::Instance().OpenWindow(a[0]);
    // One frame runs so that the next command finds the game a step after the opening.
    c.host.Frame();
    return "";
}

constexpr ConsoleCommand kUiCommands[] = {
    {"tap", "tap PATH | tap X Y",
     "click the element at the slash path (MainWindow/Root/Bottom/btnCollect), refused when it is "
     "missing, hidden, covered or not interactable; or press and release at a screen point",
     Tap},
    {"drag", "drag X1 Y1 X2 Y2 SECONDS", "press, move in a straight line over SECONDS, release",
     Drag},
    {"windows", "windows", "the open windows in opening order, with group and animation state",
     Windows, true, false},
    {"open", "open WINDOW",
     "designer: open the window of that name (SpinWindow, NewWorldWindow, ...) to look at it",
     OpenWindowCommand},
    {"text", "text PATH", "the text of the element at the slash path", TextOf, true, false},
    {"ui", "ui [FILE]",
     "the visible interface as JSON (path, screen rectangle, text, sprite, fill, interactable)", Ui,
     true, false},
    {"screen", "screen WIDTH HEIGHT", "resize the screen (the interface lays out again)",
     ScreenSize, false},
};

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const ConsoleCommand> UiCommands() {
    return kUiCommands;
}

}  // namespace game
