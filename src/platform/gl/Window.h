#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform::gl {

// A desktop window with an OpenGL ES 3.0 context (SDL2), vsync on where the driver allows.
// SDL's video subsystem is started by Create and stopped with the last window.
class Window {
public:
    // nullptr with `error` set when there is no display or no ES 3.0 context.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                          std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return m_window; }
    uint32_t id() const;
    // Pixels of the drawable and points of the window (they differ on high-density screens).
    void DrawableSize(int& w, int& h) const;
    void WindowSize(int& w, int& h) const;
    bool vsync() const { return m_vsync; }
    void MakeCurrent();
    void Swap();

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_vsync = false;
};

}  // namespace platform::gl
