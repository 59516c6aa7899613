/*
 * Opens an SDL window with an OpenGL ES context and ties both to one object's lifetime. Create
 * goes in steps and returns early on failure; once the object exists, its destructor undoes
 * whatever was done so far. OpenGL calls go to the current context, so with several windows
 * MakeCurrent comes before drawing and Swap after it.
 */
#include "platform/gl/Window.h"

#include <SDL.h>

#include "platform/gl/LeakScope.h"

namespace platform::gl {

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height,
                                       std::string& error) {
    const LeakScope driverAllocations;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<Window> w(new Window());
    w->m_window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->m_window) {
        error = SDL_GetError();
        return nullptr;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval set below applies to the current context.
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    // Adaptive vsync first, plain vsync otherwise.
    w->m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return w;
}

// The context goes before its window. SDL counts subsystem starts, so this undoes one Create and
// leaves other windows running.
Window::~Window() {
    const LeakScope driverAllocations;
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t Window::id() const {
    return SDL_GetWindowID(m_window);
}

void Window::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(m_window, &w, &h);
}

void Window::WindowSize(int& w, int& h) const {
    SDL_GetWindowSize(m_window, &w, &h);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(m_window, m_context);
}

void Window::Swap() {
    const LeakScope driverAllocations;
    SDL_GL_SwapWindow(m_window);
}

}  // namespace platform::gl
