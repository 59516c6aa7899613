#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/TextureCache.h"
#include "platform/scene/Color.h"

namespace platform::gl {

// Sprites are named by resource path ("Atlas/UI/coin") or by file name ("/.../coin.svg").

// A rectangle of the picture in pixels from its top-left corner.
struct PixelRect {
    float x = 0.f;
    float y = 0.f;
    float w = 0.f;
    float h = 0.f;
};

enum class FillKind { Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// Draws the interface on top of the scene: quads of sprites, colours and texts in the order
// they are asked for, batched into one draw call per run of the same texture and clip. Alpha 0
// draws nothing. Sprites are rasterised at the drawn size; texts cached per string, size and
// colour.
class InterfacePainter {
public:
    // nullptr with the shader log in `error`.
    static std::unique_ptr<InterfacePainter> Create(std::string& error);
    ~InterfacePainter();
    InterfacePainter(const InterfacePainter&) = delete;
    InterfacePainter& operator=(const InterfacePainter&) = delete;

    // The picture's size and its place in the bound framebuffer (bottom-left origin).
    void Begin(int x, int y, int width, int height);
    // Draws what is batched; returns the draw calls of this interface pass.
    int End();

    void Rect(const PixelRect& r, const Color& color);
    // The whole sprite stretched over the rectangle.
    void Sprite(std::string_view sprite, const PixelRect& r, const Color& color);
    // 9-slice: `border` (left, bottom, right, top) in the sprite's own pixels, drawn at `scale`
    // picture pixels per sprite pixel; the middle stretches.
    void SlicedSprite(std::string_view sprite, glm::vec2 naturalSize, glm::vec4 border, float scale,
                      const PixelRect& r, const Color& color);
    // The part of the sprite `amount` (0..1) fills: horizontal from the left (or the right with
    // `origin` 1), vertical from the bottom (or the top), radial from the bottom, right, top or
    // left (origin 0..3), clockwise or not. An empty sprite name fills with plain colour.
    void FilledSprite(std::string_view sprite, const PixelRect& r, const Color& color,
                      FillKind kind, float amount, int origin, bool clockwise = true);
    // `squash` scales the rendered text's height (a panel seen at a slant is flatter than wide);
    // `zoom` both sides (a text rendered at a size near the one drawn).
    void Text(std::string_view text, const PixelRect& r, int pixelSize, bool bold,
              const Color& color, TextAlign align, TextVAlign valign, bool wrap,
              float squash = 1.f, float zoom = 1.f);

    // What follows is drawn turned by `degrees` (counter-clockwise on the picture) about
    // `pivot` (pixels), until Turn with 0 degrees.
    void Turn(glm::vec2 pivot, float degrees);

    // Clips what follows to the rectangle (intersected with the clip in force) until PopClip.
    void PushClip(const PixelRect& r);
    void PopClip();

    TextureAtlas& atlas() { return m_atlas; }
    SpriteCache& sprites() { return m_sprites; }
    TextCache& texts() { return m_texts; }
    int textureUploads() const { return m_sprites.uploads() + m_texts.uploads(); }
    void ResetUploads() {
        m_sprites.ResetUploads();
        m_texts.ResetUploads();
    }

private:
    InterfacePainter() = default;
    // Binds the picture's texture for what follows; uvs 0..1 then cover the picture.
    void Use(const CachedTexture& picture);
    void UseWhite();
    void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const Color& c);
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                  const Color& color);
    void Vertex(glm::vec2 p, glm::vec2 uv, const Color& c);
    void Flush();
    void ApplyClip();

    unsigned m_program = 0;
    int m_sizeLocation = -1;
    int m_textureLocation = -1;
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    size_t m_capacity = 0;
    unsigned m_white = 0;
    unsigned m_texture = 0;
    std::vector<float> m_vertices;
    std::vector<PixelRect> m_clips;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_drawCalls = 0;
    glm::vec2 m_uv0{0.f};
    glm::vec2 m_uvSize{1.f};
    bool m_turned = false;
    glm::vec2 m_turnPivot{0.f};
    float m_turnCos = 1.f, m_turnSin = 0.f;
    TextureAtlas m_atlas;
    SpriteCache m_sprites{m_atlas};
    TextCache m_texts{m_atlas};
};

}  // namespace platform::gl
