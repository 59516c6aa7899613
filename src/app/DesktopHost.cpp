/*
 * Runs the game in a desktop window: it opens the window and renderer, hooks a window object into
 * the host's frame loop, plays an optional script, and runs frames until something quits. Before
 * each frame, SDL events become pointer input, focus changes or a quit; after it, the scene is
 * drawn, swapped and paced. Script commands for the window push SDL events into the same queue, so
 * they take the path of real input. Hooks and display must be set before boot and removed before
 * the window object goes. Without GL, the entry point just reports that there is no window.
 */
#include "app/DesktopHost.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Console.h"
#include "app/HostStart.h"
#include "app/Recorder.h"
#include "app/WindowPlace.h"

#if IF_HAVE_GL
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/gl/CanvasLayer.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Window.h"
#include "platform/store/DataDir.h"
#include "shell/SettingsMgr.h"
#include "platform/store/OutputFile.h"
#include "shell/UiBridge.h"
#include "ui/WindowMgr.h"
#include "ui/Windows.h"
#if IF_HAVE_SDL
#include "platform/sdl/MixerAudioDevice.h"
#endif
#endif

namespace game {

#if IF_HAVE_GL
namespace {

// Width over height: a width of 540 gives a height of 540 / 0.5625 = 960.
constexpr float kAspect = 9.f / 16.f;
// Frame rate while another window has the keyboard.
constexpr uint32_t kUnfocusedFrameMs = 1000 / 20;
// The most frames a second with the battery saver on.
constexpr uint32_t kBatterySaverFrameMs = 1000 / 30;
// How long a background frame sleeps waiting for the window to come back.
constexpr int kBackgroundWaitMs = 50;

// The desktop window, its renderer and the window's events.
class DesktopWindow final : public HostDisplay {
public:
    // Takes over the window and renderer but only refers to the host, which must outlive this
    // object.
    DesktopWindow(GameHost& host, std::unique_ptr<platform::gl::Window> window,
                  std::unique_ptr<platform::gl::Renderer> renderer)
        : m_host(host), m_window(std::move(window)), m_renderer(std::move(renderer)) {
        m_renderer->SetInterface(&m_canvases);
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(m_window->sdl());
        // SDL gives a rate of 0 when it doesn't know it; the default of 1000 / 60 = 16 ms then
        // stays. The division drops the fraction, so 144 Hz gives 6 ms.
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            m_refreshMs = static_cast<uint32_t>(1000 / mode.refresh_rate);
        // Sets the screen size now, so that it is known before the host boots.
        UpdateViewport();
    }

    bool quitRequested() const { return m_quit; }
    bool background() const { return m_background; }

    // --record: the player's clicks, drags, frame time and time in the background are written
    // as a console script that the headless host replays.
    void SetRecorder(Recorder* recorder) {
        m_recorder = recorder;
        // The constructor sized the picture before there was a recorder, so the size is written
        // here. Null ends the recording.
        if (m_recorder) RecordScreen();
    }

    // Events, then whether this frame runs (not while in the background).
    bool BeforeFrame() {
        // AfterFrame measures the frame from here, so time spent on events counts towards its
        // length.
        m_frameStart = SDL_GetTicks();
        if (m_background) {
            // Sleeps in the event wait instead of spinning. The event it returns has left the
            // queue, so it must be handled here; the loop below takes the rest.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, kBackgroundWaitMs)) Handle(e);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        // Decided after the events, so a minimise or close that has just arrived already stops
        // this frame.
        const bool runs = !m_background && !m_quit;
        if (m_recorder && runs) {
            // The frame time the host takes (real time, at most 0.25 s a frame).
            if (m_lastFrameTicks != 0)
                m_recorder->Elapsed(
                    std::min(0.25, static_cast<double>(m_frameStart - m_lastFrameTicks) / 1000.0));
            // Zero means there is no earlier frame to measure from. Frames starting at 1000 and
            // 1016 ms record 0.016 s; a gap of 400 ms records 0.25 s.
            m_lastFrameTicks = m_frameStart;
        }
        return runs;
    }

    void AfterFrame() {
        // The press of a scripted click was handled before this frame, so the game has seen the
        // button held for one frame. The release pushed here is handled at the start of a later
        // one.
        if (m_pendingRelease) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONUP;
            e.button.windowID = m_window->id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = m_pendingRelease->x;
            e.button.y = m_pendingRelease->y;
            SDL_PushEvent(&e);
            m_pendingRelease.reset();
        }
        Draw();
        // The picture is read between drawing and swapping, because a swap leaves the contents of
        // the back buffer undefined.
        if (!m_pendingShot.empty()) {
            platform::OutputFile file(m_pendingShot, platform::DataDir::Get());
            // The first error among opening, writing and finishing is the one reported; a later
            // step runs only when the earlier ones succeeded.
            std::string error = file.ok() ? WritePicture(file.tempPath()) : file.error();
            if (error.empty() && !file.Finish(platform::CheckPng)) error = file.error();
            if (error.empty()) {
                platform::Log::Info("screenshot " + m_pendingShot);
            } else {
                platform::Log::Error(error);
                UiBridge::ShowTip(error);
            }
            // Cleared after a failure too, or the same shot would be tried again every frame.
            m_pendingShot.clear();
        }
        m_window->Swap();
        // Vsync paces the frames; where it does nothing (a virtual display, a driver that
        // ignores it) the display's refresh rate is kept by sleeping the rest of the frame.
        // Beside other work: fewer frames while another window has the keyboard, or with the
        // battery saver on.
        uint32_t frameMs = m_keyboardFocus ? m_refreshMs : kUnfocusedFrameMs;
        // The longer frame time wins: at 60 Hz the saver raises 16 ms to 33, while an unfocused
        // window keeps its 50. The settings may not exist yet, hence the first test.
        if (SettingsMgr::HasInstance() && SettingsMgr::Instance().BatterySaver())
            frameMs = std::max(frameMs, kBatterySaverFrameMs);
        // Taken after the swap, so time spent waiting for vsync counts and isn't slept a second
        // time.
        const uint32_t spent = SDL_GetTicks() - m_frameStart;
        if (spent < frameMs) SDL_Delay(frameMs - spent);
    }

    std::string Screenshot(const std::string& path) override {
        // Draws afresh, since this can be called outside AfterFrame. Nothing is swapped, so the
        // window doesn't change.
        Draw();
        return WritePicture(path);
    }

    // Window-only script commands: they push the events a user would cause.
    std::string Command(const std::vector<std::string>& a) {
        // The event waits in SDL's queue until the next BeforeFrame, where it is handled in order
        // with the player's own.
        const auto window = [&](uint8_t event) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = m_window->id();
            e.window.event = event;
            SDL_PushEvent(&e);
        };
        if (a.size() == 1 && a[0] == "close") {
            window(SDL_WINDOWEVENT_CLOSE);
        } else if (a.size() == 1 && a[0] == "minimize") {
            window(SDL_WINDOWEVENT_MINIMIZED);
        } else if (a.size() == 1 && a[0] == "restore") {
            window(SDL_WINDOWEVENT_RESTORED);
        } else if (a.size() == 2 && a[0] == "focus" && (a[1] == "lost" || a[1] == "gained")) {
            window(a[1] == "lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
        } else if (a.size() == 3 && a[0] == "resize") {
            long long w = 0, h = 0;
            // Both sizes must be whole numbers from 1 to 8192; otherwise nothing changes and the
            // usage text is returned as the error.
            if (!ParseInt(a[1], w) || !ParseInt(a[2], h) || w < 1 || h < 1 || w > 8192 || h > 8192)
                return "expected: window resize WIDTH HEIGHT";
            SDL_SetWindowSize(m_window->sdl(), static_cast<int>(w), static_cast<int>(h));
            // Updates the picture at once, without waiting for the resize event to come through
            // the queue.
            UpdateViewport();
        } else if (a.size() == 2 && a[0] == "key" && (a[1] == "esc" || a[1] == "f12")) {
            // Zeroed, so the repeat field is 0 and Handle doesn't drop the key as a held one.
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.windowID = m_window->id();
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = a[1] == "esc" ? SDLK_ESCAPE : SDLK_F12;
            e.key.keysym.scancode = a[1] == "esc" ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_F12;
            SDL_PushEvent(&e);
        } else if (a.size() == 3 &&
                   (a[0] == "click" || a[0] == "down" || a[0] == "up" || a[0] == "move")) {
            double x = 0, y = 0;
            if (!ParseDouble(a[1], x) || !ParseDouble(a[2], y))
                return "expected: window click|down|up|move X Y";
            // Picture pixels (top-left origin) to window points.
            int wx = 0, wy = 0;
            // The real handlers convert window points back to picture pixels, so the script's
            // coordinates have to go the other way first.
            ToWindow(static_cast<float>(x), static_cast<float>(y), wx, wy);
            const auto mouse = [&](uint32_t type) {
                SDL_Event e{};
                e.type = type;
                if (type == SDL_MOUSEMOTION) {
                    e.motion.windowID = m_window->id();
                    e.motion.x = wx;
                    e.motion.y = wy;
                } else {
                    e.button.windowID = m_window->id();
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    e.button.clicks = 1;
                    e.button.x = wx;
                    e.button.y = wy;
                }
                SDL_PushEvent(&e);
            };
            // A click pushes just its press here; the release is left for AfterFrame.
            if (a[0] == "move") mouse(SDL_MOUSEMOTION);
            if (a[0] == "down" || a[0] == "click") mouse(SDL_MOUSEBUTTONDOWN);
            if (a[0] == "up") mouse(SDL_MOUSEBUTTONUP);
            // A click releases a frame after the press, as a finger does.
            if (a[0] == "click") m_pendingRelease = glm::ivec2(wx, wy);
        } else {
            return "expected: window close|minimize|restore|focus lost|gained|key esc|f12|"
                   "click X Y|down X Y|up X Y|move X Y|resize W H";
        }
        return "";
    }

private:
    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(e.window.event);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    glm::vec2 p;
                    // A press on the bars is ignored, and as m_pressed stays false, its release is
                    // ignored as well.
                    if (ToPicture(e.button.x, e.button.y, p)) {
                        platform::Input::PointerDown(p);
                        m_pressed = true;
                        m_pressPoint = p;
                        m_pressTicks = SDL_GetTicks();
                    }
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Only a press that began in the picture can be released. The release itself may
                // be outside: ToPicture clamps it, so a drag that leaves the picture ends at its
                // edge.
                if (e.button.button == SDL_BUTTON_LEFT && m_pressed) {
                    glm::vec2 p;
                    ToPicture(e.button.x, e.button.y, p);
                    // Recorded before the game hears of the release, so whatever the release sets
                    // off comes after it.
                    if (m_recorder) RecordRelease(p);
                    platform::Input::PointerUp(p);
                    m_pressed = false;
                }
                break;
            case SDL_MOUSEMOTION: {
                glm::vec2 p;
                // The result is ignored on purpose: outside the picture the pointer stays at the
                // nearest edge.
                ToPicture(e.motion.x, e.motion.y, p);
                platform::Input::SetPointerPosition(p);
                break;
            }
            case SDL_MOUSEWHEEL:
                // SDL reverses the sign when the system's scrolling is flipped; negating it gives
                // the same direction either way.
                platform::Input::AddWheel(static_cast<float>(
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            case SDL_KEYDOWN:
                // Without this, holding Escape would close one window after another.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE) CloseTopWindow();
                // Just the name is set here; AfterFrame takes the picture once the frame is drawn.
                if (e.key.keysym.sym == SDLK_F12) m_pendingShot = ScreenshotName();
                break;
            default:
                break;
        }
    }

    void HandleWindow(uint8_t event) {
        switch (event) {
            case SDL_WINDOWEVENT_CLOSE:
                RequestQuit();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                // Minimising can bring both events, so the flag makes sure the host and the
                // recording hear of it once.
                if (!m_background) {
                    m_background = true;
                    m_host.Focus(false);  // the phone's going to the background
                    if (m_recorder) {
                        m_recorder->Command("focus lost");
                        m_awayTicks = SDL_GetTicks();
                    }
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (m_background) {
                    m_background = false;
                    if (m_recorder) {
                        // The time away goes between the two focus lines, so a replay passes it
                        // while still in the background. After 90 s away the recording has focus
                        // lost, 90 s, focus gained.
                        m_recorder->TimeAway(static_cast<double>(SDL_GetTicks() - m_awayTicks) /
                                             1000.0);
                        m_recorder->Command("focus gained");
                        // The time away is already recorded; starting again from zero keeps the
                        // next frame from counting it twice.
                        m_lastFrameTicks = 0;
                    }
                    m_host.Focus(true);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Losing the keyboard just lowers the frame rate; the game goes on running, unlike
                // when minimised.
                m_keyboardFocus = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_keyboardFocus = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateViewport();
                break;
            default:
                break;
        }
    }

    void RequestQuit() {
        // Closing the last window makes SDL send a quit event after the close event, so this can
        // be called twice; the host is told once.
        if (m_quit) return;
        m_quit = true;
        m_host.Quit();  // the save commits; nothing is lost
    }

    // The topmost open window, unless it is one of the screens the game always shows (the
    // main screen, its currency bar, loading): those stay, as a phone's back button leaves them.
    static void CloseTopWindow() {
        const std::vector<std::string>& open = WindowMgr::Instance().openList();
        // Searches from the end, where the topmost window is, and closes at most one. If only the
        // permanent screens are open, nothing happens.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (*it == MainWindow::WindowName || *it == TopDataWindow::WindowName ||
                *it == LoadingWindow::WindowName)
                continue;
            const std::string name = *it;  // closing changes the list
            WindowMgr::Instance().CloseWindow(name);
            return;
        }
    }

    static std::string ScreenshotName() {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        const std::string& dir = platform::DataDir::Get();
        // With no data folder set, the picture goes to the current directory.
        return fmt::format("{}/screenshot-{}.png", dir.empty() ? std::string_view(".") : dir,
                           stamp);
    }

    // The 9:16 picture, centred in the drawable with bars on the long side.
    void UpdateViewport() {
        int dw = 0, dh = 0;
        m_window->DrawableSize(dw, dh);
        // Tries the full width first and falls back to the full height. A 1920 x 1080 drawable
        // would need a height of 3413, so the height becomes 1080, the width 608, and each side
        // gets a bar of 656.
        int w = dw, h = static_cast<int>(static_cast<float>(dw) / kAspect + 0.5f);
        if (h > dh) {
            h = dh;
            w = static_cast<int>(static_cast<float>(dh) * kAspect + 0.5f);
        }
        // At least one pixel each way, so a drawable of size 0 doesn't give an empty viewport.
        m_viewport = {(dw - w) / 2, (dh - h) / 2, std::max(w, 1), std::max(h, 1)};
        platform::Screen::SetSize(m_viewport.width, m_viewport.height);
        if (m_recorder) RecordScreen();
    }

    // Window points to picture pixels (top-left origin); false outside the picture.
    bool ToPicture(int x, int y, glm::vec2& out) const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        m_window->WindowSize(ww, wh);
        m_window->DrawableSize(dw, dh);
        // Mouse positions are in window points, which on a high-density display are larger than
        // pixels: a 540-point window with 1080 pixels gives a scale of 2.
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
        // The viewport's y counts from the bottom as GL does, the mouse's from the top. A drawable
        // 101 pixels taller than the picture has y = 50 below it, so the bar above is 51.
        const float top = static_cast<float>(dh - m_viewport.y - m_viewport.height);
        const float px = static_cast<float>(x) * sx - static_cast<float>(m_viewport.x);
        const float py = static_cast<float>(y) * sy - top;
        const float w = static_cast<float>(m_viewport.width);
        const float h = static_cast<float>(m_viewport.height);
        // Filled in even when the point is outside, as releases and motion rely on the clamped
        // point.
        out = {std::clamp(px, 0.f, w), std::clamp(py, 0.f, h)};
        return px >= 0.f && py >= 0.f && px <= w && py <= h;
    }

    // Picture pixels (top-left origin) to window points.
    void ToWindow(float x, float y, int& wx, int& wy) const {
        // The reverse of ToPicture, cut down to whole points. At a scale of 2, picture x 301
        // becomes point 150, which comes back as 300.
        int ww = 0, wh = 0, dw = 0, dh = 0;
        m_window->WindowSize(ww, wh);
        m_window->DrawableSize(dw, dh);
        const float sx = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.f;
        const float sy = dh > 0 ? static_cast<float>(wh) / static_cast<float>(dh) : 1.f;
        const float top = static_cast<float>(dh - m_viewport.y - m_viewport.height);
        wx = static_cast<int>((x + static_cast<float>(m_viewport.x)) * sx);
        wy = static_cast<int>((y + top) * sy);
    }

    void Draw() {
        // GL calls act on the current context, so this has to come before the clear and the draw.
        m_window->MakeCurrent();
        int dw = 0, dh = 0;
        m_window->DrawableSize(dw, dh);
        platform::gl::Renderer::ClearWindow(dw, dh);  // the letterbox bars
        m_renderer->Draw(m_host.scene(), m_viewport);
    }

    std::string WritePicture(const std::string& path) {
        // Reads the viewport alone, so the bars are not in the file. Returns the error text, or an
        // empty string on success.
        platform::gl::Renderer::ReadPixels(m_viewport, m_pixels);
        std::string error;
        if (!platform::gl::WritePng(path, m_viewport.width, m_viewport.height, m_pixels, error))
            return error;
        return "";
    }

    GameHost& m_host;
    // Declared before the renderer, so it is destroyed after it and the renderer never outlasts
    // its window.
    std::unique_ptr<platform::gl::Window> m_window;
    std::unique_ptr<platform::gl::Renderer> m_renderer;
    platform::gl::CanvasLayer m_canvases;
    platform::gl::Viewport m_viewport;
    // Kept between pictures so that its memory can be reused.
    std::vector<uint8_t> m_pixels;
    std::string m_pendingShot;
    std::optional<glm::ivec2> m_pendingRelease;
    uint32_t m_frameStart = 0;
    uint32_t m_refreshMs = 1000 / 60;
    bool m_quit = false;
    bool m_background = false;
    // Starts true, so the window runs at full rate until SDL reports that the keyboard has gone
    // elsewhere.
    bool m_keyboardFocus = true;
    bool m_pressed = false;
    Recorder* m_recorder = nullptr;
    // Where and when the current press began, in picture pixels and milliseconds; a recording
    // needs both to tell a click from a drag.
    glm::vec2 m_pressPoint{0.f, 0.f};
    uint32_t m_pressTicks = 0;
    uint32_t m_lastFrameTicks = 0;
    uint32_t m_awayTicks = 0;

    // The picture's size, so the replay lays the interface out at the same size.
    void RecordScreen() {
        // The callers check that there is a recorder; this doesn't.
        m_recorder->Command(
            fmt::format("screen {} {}", platform::Screen::width(), platform::Screen::height()));
    }
    // A press released near where it started is a click (recorded by the button under it);
    // else a drag over the time it was held.
    void RecordRelease(glm::vec2 at) {
        const glm::vec2 d = at - m_pressPoint;
        // Compares squares, which saves the root. A move of (8, 8) gives 128, within 144, and is a
        // click; (9, 9) gives 162 and is a drag. The click is recorded where the press began.
        if (d.x * d.x + d.y * d.y <= kClickSlop * kClickSlop) {
            m_recorder->Click(m_pressPoint);
        } else {
            const double held = static_cast<double>(SDL_GetTicks() - m_pressTicks) / 1000.0;
            // Keeps the length within 0.05 to 60 s, so a quick flick of 0.01 s is recorded as
            // 0.05.
            m_recorder->Drag(m_pressPoint, at, std::clamp(held, 0.05, 60.0));
        }
    }
    static constexpr float kClickSlop = 12.f;
};

}  // namespace
#endif

#if IF_HAVE_GL
namespace {
// The data folder the window's place is kept in ("" with a memory store: nothing kept).
std::string PlaceDir(const HostOptions& options) {
    // A folder named in the options wins, even together with a memory store.
    if (!options.dataDir.empty()) return options.dataDir;
    return options.memoryStore ? std::string() : platform::DataDir::Default();
}

// Back where it last stood, when that point is still on a display.
void RestorePosition(SDL_Window* window, const WindowPlace& place) {
    // Tests just the window's top-left corner. If no display contains it, say because a monitor
    // was unplugged, the window stays where it was created.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        const SDL_Point at{place.x, place.y};
        if (SDL_PointInRect(&at, &bounds)) {
            SDL_SetWindowPosition(window, place.x, place.y);
            return;
        }
    }
}

// Kept as it stands, unless minimised, maximised or full screen (those are not a place).
void KeepPlace(SDL_Window* window, const std::string& dir) {
    if (dir.empty()) return;
    const uint32_t flags = SDL_GetWindowFlags(window);
    // The size and position of such a window would replace the normal ones, so the place kept
    // earlier is left as it is.
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN |
                 SDL_WINDOW_FULLSCREEN_DESKTOP))
        return;
    WindowPlace place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    if (!place.Save(dir)) platform::Log::Warning("window: cannot keep its place in " + dir);
}
}  // namespace
#endif

// Returns 2 when the files, window, display or renderer can't be had, the refusal code when the
// save is refused, and otherwise what FinishCode makes of the script's result.
int RunDesktop(const HostOptions& options, std::ostream& out, std::ostream& err) {
#if IF_HAVE_GL
    HostFiles files;
    if (!OpenHostFiles(options, files, err)) return 2;
    // Owned by files; null when nothing is recorded.
    Recorder* const recorder = files.recorder.get();
    std::string error;
    // The size and place it had when it last closed; --size overrides the size.
    const std::string placeDir = PlaceDir(options);
    const std::optional<WindowPlace> place = WindowPlace::Load(placeDir);
    // Each side is chosen separately: the option, then the kept size, then 540 x 960, which is
    // exactly 9:16.
    auto window = platform::gl::Window::Create(
        "Idle Factory", options.width.value_or(place ? place->width : 540),
        options.height.value_or(place ? place->height : 960), error);
    if (!window) {
        err << "idle-factory: cannot open a window (" << error
            << ").\nWithout a display, run the game headless: idle-factory --headless "
               "--seconds 5   (see --help)\n";
        return 2;
    }
    // SDL falls back to drivers that show nothing where there is no display: the game would run
    // unseen (and hold the save) until killed.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy" ||
                   std::string_view(driver) == "evdev")) {
        err << "idle-factory: no display to show the window on (SDL's video driver '" << driver
            << "' shows nothing).\nWithout a display, run the game headless: idle-factory "
               "--headless --seconds 5   (see --help)\n";
        return 2;
    }
    // The window is about to be moved into the view; this pointer is still needed for its place at
    // the end and stays valid while the view lives.
    SDL_Window* const sdlWindow = window->sdl();
    if (place) RestorePosition(sdlWindow, *place);
    auto renderer = platform::gl::Renderer::Create(error);
    if (!renderer) {
        err << "idle-factory: " << error << "\n";
        return 2;
    }

    GameHost host(options);
    // Checked before sound, hooks and boot, so a refused save ends the run before the game starts.
    if (int code = SaveRefusalCode(host, err)) return code;
#if IF_HAVE_SDL
    std::string audioError;
    // Missing sound is only a warning, unlike a missing window or renderer.
    if (auto device = platform::MixerAudioDevice::Open(audioError))
        platform::AudioDevice::Install(std::move(device));
    else
        platform::Log::Warning("sound: " + audioError + "; the game runs on silent");
#endif
    // Declared after the host it refers to, so it is destroyed first.
    DesktopWindow view(host, std::move(window), std::move(renderer));
    host.SetDisplay(&view);
    host.UseRealFrameTime(true);
    host.beforeFrame = [&view] { return view.BeforeFrame(); };
    host.afterFrame = [&view] { view.AfterFrame(); };
    if (recorder) {
        // Written before SetRecorder adds the screen size, and both before booting, so they stand
        // ahead of anything the game records.
        WriteReplayLine(*recorder, host);
        view.SetRecorder(recorder);
    }
    host.Boot();

    int code = 0;
    if (files.script.in) {
        Console console;
        ConsoleContext ctx{host, out};
        // Asked to stop by either side: a quit command in the script, or the player closing the
        // window while it runs.
        code = RunScriptLines(
            *files.script.in, options.script,
            [&] { return ctx.quitRequested || view.quitRequested(); },
            [&](const std::string& line) {
                const auto words = SplitWords(line);
                std::string lineError;
                // The view gets the words after the first, so "window click 100 200" arrives as
                // click, 100, 200.
                if (!words.empty() && words[0] == "window")
                    lineError = view.Command({words.begin() + 1, words.end()});
                else
                    lineError = console.Execute(ctx, line);
                // A failed line is neither recorded nor followed by a frame.
                if (!lineError.empty()) return lineError;
                // The script's own actions go into a recording too; its waits already went in
                // as the frames they ran.
                if (recorder && !words.empty() && words[0] != "wait" && words[0] != "frames") {
                    for (const ConsoleCommand& cmd : console.commands())
                        if (cmd.name == words[0] && cmd.record) recorder->Command(line);
                }
                host.Frame();  // the window stays alive between lines
                return lineError;
            },
            out, err);
        // Pushes a close event, so the loop below runs a frame that handles it like a click on the
        // close button. A script that ends without quitting leaves the window open to play on.
        if (ctx.quitRequested) view.Command({"close"});
    }
    while (code == 0 && !view.quitRequested() && !host.quitted()) host.Frame();
    // Must come while the view still owns the window.
    KeepPlace(sdlWindow, placeDir);
    // Also covers ends that didn't go through the window's close event, such as a script that
    // failed.
    host.Quit();
    code = FinishCode(host, recorder, code, err);
    // The host outlives the view, so the recorder, the hooks that capture the view and the display
    // pointer are all taken away before the view is destroyed.
    view.SetRecorder(nullptr);
    host.beforeFrame = nullptr;
    host.afterFrame = nullptr;
    host.SetDisplay(nullptr);
    platform::AudioDevice::Install(nullptr);
    return code;
#else
    (void)options;
    (void)out;
    err << "idle-factory: this build has no window; run it with --headless (see --help)\n";
    return 2;
#endif
}

}  // namespace game
