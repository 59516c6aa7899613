#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gl {

// An off-screen framebuffer with a colour and a depth buffer of a fixed size.
class RenderTarget {
public:
    // nullptr with `error` set when the framebuffer is incomplete.
    static std::unique_ptr<RenderTarget> Create(int width, int height, std::string& error);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Bind() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    RenderTarget() = default;
    unsigned m_fbo = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    int m_width = 0;
    int m_height = 0;
};

// Writes top-to-bottom RGBA rows as a PNG file; false with `error` set on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace platform::gl
