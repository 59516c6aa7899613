#pragma once

#include <memory>
#include <string>

namespace platform::gl {

// An OpenGL ES 3.0 context without any surface (EGL_PLATFORM_SURFACELESS_MESA): drawing goes
// to framebuffer objects. Mesa's software rasteriser serves where there is no GPU.
class OffscreenContext {
public:
    // nullptr with `error` set when no EGL display, ES 3 config or context can be had.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool MakeCurrent();
    // GL_RENDERER of the context ("llvmpipe (LLVM ...)").
    const std::string& rendererName() const { return m_renderer; }

private:
    OffscreenContext() = default;
    void* m_display = nullptr;
    void* m_context = nullptr;
    std::string m_renderer;
};

}  // namespace platform::gl
