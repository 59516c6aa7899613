/*
 * Creates OpenGL ES 3 contexts without a window, using EGL's surfaceless platform. Create leaves
 * the new context current, or returns nullptr with the reason in `error`; the destructor releases
 * it, and the last one gone closes the shared display. The live count is a plain int, so contexts
 * must not be created and destroyed on several threads at once. With no surface there is no
 * default framebuffer, so drawing needs a framebuffer object.
 */
#include "platform/gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "platform/gl/LeakScope.h"

namespace platform::gl {
namespace {
// Contexts share the process's one surfaceless display: it is terminated with the last one.
int g_liveContexts = 0;

std::string EglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
    const LeakScope driverAllocations;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    // Extension functions have to be looked up by name at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // Initialising a display that is already in use has no effect, so later contexts can pass
    // through here.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = EglErrorText("eglInitialize");
        return nullptr;
    }
    auto fail = [&](const char* what) -> std::unique_ptr<OffscreenContext> {
        error = EglErrorText(what);
        // Terminating while other contexts live would invalidate them too.
        if (g_liveContexts == 0) eglTerminate(display);
        return nullptr;
    };
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");
    // The surface type must be given as 0: left out, EGL would ask for window support.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig (OpenGL ES 3)");
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                     EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail("eglCreateContext (OpenGL ES 3.0)");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return fail("eglMakeCurrent without a surface");
    }
    ++g_liveContexts;
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->m_display = display;
    result->m_context = context;
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        result->m_renderer = name;
    return result;
}

OffscreenContext::~OffscreenContext() {
    const LeakScope driverAllocations;
    if (!m_display) return;
    // Released first, because a context that is still current is only marked for destruction. This
    // leaves the thread with no context, so another one needs MakeCurrent before further GL calls.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context) eglDestroyContext(m_display, m_context);
    if (--g_liveContexts == 0) eglTerminate(m_display);
}

bool OffscreenContext::MakeCurrent() {
    const LeakScope driverAllocations;
    return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

}  // namespace platform::gl
