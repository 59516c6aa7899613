/*
 * Allocates an RGBA8 colour and 24-bit depth framebuffer for off-screen drawing, and saves pixel
 * rows as PNG. The two halves share no state: the caller binds a target, draws, reads the pixels
 * back and passes them to WritePng. Creating, binding and destroying a target need a current GL
 * context, while writing a picture needs none.
 */
#include "platform/gl/RenderTarget.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include "platform/gl/LeakScope.h"

namespace platform::gl {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string& error) {
    const LeakScope driverAllocations;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside 1.." + std::to_string(maxSize);
        return nullptr;
    }
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->m_width = width;
    t->m_height = height;
    // Each GL name is stored in the object as soon as it is generated, so a later failure return
    // frees it through the destructor. On success the new framebuffer stays bound.
    glGenFramebuffers(1, &t->m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->m_fbo);
    glGenRenderbuffers(1, &t->m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, t->m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->m_color);
    glGenRenderbuffers(1, &t->m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t->m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->m_depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "off-screen framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    const LeakScope driverAllocations;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_color) glDeleteRenderbuffers(1, &m_color);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    const LeakScope driverAllocations;
    // Four bytes per pixel: 4x2 needs 32 bytes. Extra bytes are accepted and ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // The surface borrows the vector's pixels without copying or changing them, so rgba must
    // outlive it; SDL_FreeSurface leaves them alone. RGBA32 means R, G, B, A in memory order on
    // either endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform::gl
