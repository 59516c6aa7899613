/*
 * Gives the headless host a picture to draw on and turns it into PNG files on request. The
 * constructor builds the whole drawing chain or none of it, and m_gl being set is the one sign
 * that drawing works. Screenshot relies on that sign and otherwise returns the reason kept in
 * m_problem.
 */
#include "app/OffscreenDisplay.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#if IF_HAVE_GL
#include "platform/gl/CanvasLayer.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"
#endif

namespace game {

// Members are destroyed in reverse order, so the context, declared first, goes last, after the
// objects made under it.
struct OffscreenDisplay::Gl {
#if IF_HAVE_GL
    std::unique_ptr<platform::gl::OffscreenContext> context;
    std::unique_ptr<platform::gl::Renderer> renderer;
    std::unique_ptr<platform::gl::RenderTarget> target;
    platform::gl::CanvasLayer canvases;
    std::vector<uint8_t> pixels;
#endif
};

OffscreenDisplay::OffscreenDisplay(GameHost& host, int width, int height)
    : m_host(host), m_width(width), m_height(height) {
    platform::Screen::SetSize(width, height);
#if IF_HAVE_GL
    auto gl = std::make_unique<Gl>();
    std::string error;
    // Each step runs only when the one before gave an object, so a failure skips the rest and its
    // text ends up in m_problem.
    gl->context = platform::gl::OffscreenContext::Create(error);
    if (gl->context) gl->renderer = platform::gl::Renderer::Create(error);
    if (gl->renderer) gl->target = platform::gl::RenderTarget::Create(width, height, error);
    if (gl->target) {
        // The renderer gets the address of a member of the heap object, which stays the same when
        // the pointer moves into m_gl.
        gl->renderer->SetInterface(&gl->canvases);
        m_gl = std::move(gl);
    } else
        m_problem = error;
#else
    m_problem = "this build has no OpenGL ES renderer";
#endif
    if (!m_gl)
        platform::Log::Warning("drawing: no OpenGL ES context (" + m_problem +
                               "); the game runs on without drawing");
}

OffscreenDisplay::~OffscreenDisplay() = default;

bool OffscreenDisplay::drawing() const {
    return m_gl != nullptr;
}

std::string OffscreenDisplay::Screenshot(const std::string& path) {
    if (!m_gl) return "cannot take a screenshot: no OpenGL ES context (" + m_problem + ")";
#if IF_HAVE_GL
    m_gl->context->MakeCurrent();
    m_gl->target->Bind();
    const platform::gl::Viewport vp{0, 0, m_width, m_height};
    m_gl->renderer->Draw(m_host.scene(), vp);
    platform::gl::Renderer::ReadPixels(vp, m_gl->pixels);
    std::string error;
    if (!platform::gl::WritePng(path, m_width, m_height, m_gl->pixels, error)) return error;
    return "";
#else
    (void)path;
    return "";
#endif
}

}  // namespace game
