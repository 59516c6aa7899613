/*
 * Collects interface shapes as triangles in one vertex list and draws them whenever the texture or
 * the clip changes. The shape methods select a picture with Use or UseWhite, which set the uv
 * window, and add corners through Vertex, which applies the current turn; Flush uploads and draws
 * the list. Begin must open each pass, since it sets the program, blending and viewport that Flush
 * relies on, and End draws the last batch. Creation, drawing and destruction all need the GL
 * context to be current.
 */
#include "platform/gl/InterfacePainter.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/gl/LeakScope.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/VertexLayout.h"

namespace platform::gl {
namespace {
// Must agree with the attribute sizes set in Create and the values Vertex appends, since Flush
// divides by it to get the vertex count.
constexpr int kFloats = 8;  // position, uv, colour

GLuint CompileOne(GLenum kind, std::string_view file, std::string& error) {
    const std::string_view text = ShaderSource(file);
    GLuint s = glCreateShader(kind);
    const char* src = text.data();
    // The length is passed along because a string_view need not end in a zero byte.
    const auto len = static_cast<GLint>(text.size());
    glShaderSource(s, 1, &src, &len);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = "shader " + std::string(file) + " does not compile:\n" + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

std::unique_ptr<InterfacePainter> InterfacePainter::Create(std::string& error) {
    const LeakScope driverAllocations;
    GLuint vs = CompileOne(GL_VERTEX_SHADER, "quad.vert", error);
    // Tried only once the vertex shader compiles, so `error` keeps the first failure.
    GLuint fs = vs ? CompileOne(GL_FRAGMENT_SHADER, "quad.frag", error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on the destructor cleans
    // up whatever has been made when a later step fails.
    std::unique_ptr<InterfacePainter> p(new InterfacePainter());
    p->m_program = glCreateProgram();
    glAttachShader(p->m_program, vs);
    glAttachShader(p->m_program, fs);
    glLinkProgram(p->m_program);
    // A shader attached to a program is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p->m_program, sizeof log, nullptr, log);
        error = std::string("shaders quad.vert + quad.frag do not link:\n") + log;
        return nullptr;
    }
    p->m_sizeLocation = glGetUniformLocation(p->m_program, "uPictureSize");
    p->m_textureLocation = glGetUniformLocation(p->m_program, "uTexture");
    glGenVertexArrays(1, &p->m_vao);
    glGenBuffers(1, &p->m_vbo);
    glBindVertexArray(p->m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, p->m_vbo);
    // Runs while both objects are bound, because the vertex array records the buffer bound at the
    // moment each attribute is set.
    PackedFloatAttributes({2, 2, 4});  // kFloats: position, uv, colour
    glBindVertexArray(0);
    // One white texel lets plain colours use the same program as pictures: whatever the uv, the
    // vertex colour comes through unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &p->m_white);
    glBindTexture(GL_TEXTURE_2D, p->m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Room for 256 quads of six vertices before the list has to grow.
    p->m_vertices.reserve(6 * kFloats * 256);
    return p;
}

InterfacePainter::~InterfacePainter() {
    const LeakScope driverAllocations;
    // Ids still at 0 belong to steps Create never reached.
    if (m_program) glDeleteProgram(m_program);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_white) glDeleteTextures(1, &m_white);
}

void InterfacePainter::Begin(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_drawCalls = 0;
    m_texture = 0;
    // A full atlas starts afresh between frames; what is drawn is rendered into it again.
    if (m_atlas.full()) {
        // Cached entries hold places in the atlas, so they must go when its contents go. This
        // waits for Begin because vertices already batched in a pass would otherwise point at
        // replaced pixels.
        m_sprites.Clear();
        m_texts.Clear();
        m_atlas.Reset();
    }
    m_vertices.clear();
    m_clips.clear();
    glViewport(x, y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha is added with factor one so the target gathers true
    // coverage: 0.5 drawn over an empty pixel leaves 0.5, not 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(m_program);
    glUniform2f(m_sizeLocation, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    // With no clips yet, this replaces whatever scissor was left behind by the whole picture.
    ApplyClip();
}

int InterfacePainter::End() {
    Flush();
    // The scissor returns to the whole picture even if a clip is still pushed. Depth writes come
    // back on because a masked depth buffer also ignores glClear. Blending stays on, and depth
    // test and culling stay off, for whoever draws next.
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_x, m_y, m_width, m_height);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return m_drawCalls;
}

void InterfacePainter::Use(const CachedTexture& picture) {
    if (picture.id != m_texture) {
        // Vertices already queued belong to the old texture and must be drawn before the switch.
        Flush();
        m_texture = picture.id;
    }
    // Shapes give uvs from 0 to 1 within the picture. For one lying at 0.25 to 0.5 in its texture,
    // 0.5 becomes 0.375.
    m_uv0 = picture.uv0;
    m_uvSize = picture.uv1 - picture.uv0;
}

void InterfacePainter::UseWhite() {
    // Texture 0 stands for the white texel, which Flush puts in its place.
    if (m_texture != 0) {
        Flush();
        m_texture = 0;
    }
    m_uv0 = glm::vec2(0.f);
    m_uvSize = glm::vec2(1.f);
}

void InterfacePainter::Turn(glm::vec2 pivot, float degrees) {
    // No flush is needed, since corners are turned as they are added and those already queued keep
    // their places. Clip rectangles do not turn.
    m_turned = degrees != 0.f;
    m_turnPivot = pivot;
    const float a = glm::radians(degrees);
    m_turnCos = std::cos(a);
    m_turnSin = std::sin(a);
}

void InterfacePainter::Vertex(glm::vec2 p, glm::vec2 uv, const Color& c) {
    if (m_turned) {
        // Picture y runs down, so a counter-clockwise turn is (x, y) -> (x c + y s, -x s + y c).
        const glm::vec2 d = p - m_turnPivot;
        // At 90 degrees a point 10 to the right of the pivot lands 10 above it, at offset (0,
        // -10).
        p = m_turnPivot + glm::vec2(d.x * m_turnCos + d.y * m_turnSin,
                                    -d.x * m_turnSin + d.y * m_turnCos);
    }
    const glm::vec2 t = m_uv0 + uv * m_uvSize;
    m_vertices.insert(m_vertices.end(), {p.x, p.y, t.x, t.y, c.r, c.g, c.b, c.a});
}

void InterfacePainter::Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                            const Color& c) {
    // Empty and reversed quads vanish here; the 9-slice relies on this for borders of no width.
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    Vertex(p0, uv0, c);
    Vertex({p1.x, p0.y}, {uv1.x, uv0.y}, c);
    Vertex(p1, uv1, c);
    Vertex(p0, uv0, c);
    Vertex(p1, uv1, c);
    Vertex({p0.x, p1.y}, {uv0.x, uv1.y}, c);
}

void InterfacePainter::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub,
                                glm::vec2 uc, const Color& color) {
    Vertex(a, ua, color);
    Vertex(b, ub, color);
    Vertex(c, uc, color);
}

void InterfacePainter::Flush() {
    if (m_vertices.empty()) return;
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const size_t bytes = m_vertices.size() * sizeof(float);
    // Grows at least twofold, so a slowly rising load does not reallocate at every flush. With
    // 12000 bytes held and 15000 needed, it becomes 24000.
    if (bytes > m_capacity) {
        m_capacity = std::max(bytes, m_capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());
    glBindTexture(GL_TEXTURE_2D, m_texture ? m_texture : m_white);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / kFloats));
    ++m_drawCalls;
    m_vertices.clear();
}

void InterfacePainter::ApplyClip() {
    glEnable(GL_SCISSOR_TEST);
    if (m_clips.empty()) {
        glScissor(m_x, m_y, m_width, m_height);
        return;
    }
    const PixelRect& c = m_clips.back();
    // Rounded outwards so that partly covered pixels stay visible.
    const int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.w));
    const int y0 = static_cast<int>(std::floor(c.y)), y1 = static_cast<int>(std::ceil(c.y + c.h));
    // GL counts rows from the bottom. In a picture 600 high, a clip at y 100 with height 50 ends
    // at 150, so its scissor starts at row 450. GL rejects negative sizes, hence the max.
    glScissor(m_x + x0, m_y + (m_height - y1), std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void InterfacePainter::PushClip(const PixelRect& r) {
    // What is queued was drawn under the old clip and must go out before the scissor changes.
    Flush();
    PixelRect c = r;
    if (!m_clips.empty()) {
        const PixelRect& o = m_clips.back();
        const float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const float x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        // Clips that do not overlap leave a size of 0, which hides everything. The stack holds
        // clips already intersected, so PopClip only has to return to the one below.
        c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    m_clips.push_back(c);
    ApplyClip();
}

void InterfacePainter::PopClip() {
    Flush();
    if (!m_clips.empty()) m_clips.pop_back();
    ApplyClip();
}

void InterfacePainter::Rect(const PixelRect& r, const Color& color) {
    if (color.a <= 0.f) return;
    UseWhite();
    Quad({r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1}, color);
}

void InterfacePainter::Sprite(std::string_view sprite, const PixelRect& r, const Color& color) {
    if (color.a <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    // The picture is requested at whole pixels, while the quad keeps the exact rectangle.
    const CachedTexture& t = m_sprites.Get(sprite, static_cast<int>(std::lround(r.w)),
                                           static_cast<int>(std::lround(r.h)));
    // An id of 0 means there is no picture to draw.
    if (!t.id) return;
    Use(t);
    Quad({r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1}, color);
}

void InterfacePainter::SlicedSprite(std::string_view sprite, glm::vec2 natural, glm::vec4 border,
                                    float scale, const PixelRect& r, const Color& color) {
    if (color.a <= 0.f || r.w <= 0.f || r.h <= 0.f || natural.x <= 0.f || natural.y <= 0.f) return;
    scale = scale > 0.f ? scale : 1.f;
    // Rendered at the sprite's own scaled size, not the rectangle's, so rectangles of different
    // sizes share one picture and the corners keep their proportions.
    const CachedTexture& t = m_sprites.Get(sprite, static_cast<int>(std::lround(natural.x * scale)),
                                           static_cast<int>(std::lround(natural.y * scale)));
    if (!t.id) return;
    Use(t);
    // Border in picture pixels; shrunk together when the rectangle is smaller than both sides.
    float l = border.x * scale, b = border.y * scale, rr = border.z * scale, tp = border.w * scale;
    // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5, leaving no middle.
    if (l + rr > r.w) {
        const float k = r.w / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + tp > r.h) {
        const float k = r.h / (b + tp);
        b *= k;
        tp *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
    const float ys[4] = {r.y, r.y + tp, r.y + r.h - b, r.y + r.h};
    // The uvs use the full borders even when the drawn ones were shrunk, so a corner is squeezed
    // and not cut. Rows run from the top, so the top border (w) comes before the bottom one (y).
    const float us[4] = {0.f, border.x / natural.x, 1.f - border.z / natural.x, 1.f};
    const float vs[4] = {0.f, border.w / natural.y, 1.f - border.y / natural.y, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                 color);
}

void InterfacePainter::FilledSprite(std::string_view sprite, const PixelRect& r, const Color& color,
                                    FillKind kind, float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.f, 1.f);
    if (color.a <= 0.f || amount <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    if (sprite.empty()) {
        UseWhite();
    } else {
        const CachedTexture& t = m_sprites.Get(sprite, static_cast<int>(std::lround(r.w)),
                                               static_cast<int>(std::lround(r.h)));
        if (!t.id) return;
        Use(t);
    }
    if (kind == FillKind::Horizontal) {
        // Quad and uv are cut by the same share, so the picture is not stretched. At 0.25 from the
        // right, a 200 wide rectangle shows its last 50 pixels with u from 0.75 to 1.
        const float w = r.w * amount;
        if (origin == 1)
            Quad({r.x + r.w - w, r.y}, {r.x + r.w, r.y + r.h}, {1.f - amount, 0.f}, {1.f, 1.f},
                 color);
        else
            Quad({r.x, r.y}, {r.x + w, r.y + r.h}, {0.f, 0.f}, {amount, 1.f}, color);
        return;
    }
    if (kind == FillKind::Vertical) {
        const float h = r.h * amount;
        if (origin == 1)  // from the top
            Quad({r.x, r.y}, {r.x + r.w, r.y + h}, {0.f, 0.f}, {1.f, amount}, color);
        else
            Quad({r.x, r.y + r.h - h}, {r.x + r.w, r.y + r.h}, {0.f, 1.f - amount}, {1.f, 1.f},
                 color);
        return;
    }
    // Radial: a fan from the centre, each ray cut at the rectangle. Angles run clockwise on the
    // screen from the top; the origin picks the start.
    const glm::vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    const auto edge = [&](float angle) {
        // Angle 0 points up, as y runs down. tx and ty are the distances along the ray to the side
        // and to the top or bottom edge, and the nearer one counts; 1e30 rules out an edge the ray
        // runs along. In a 100 by 60 rectangle, a quarter turn gives tx = 50, the middle of the
        // right edge.
        const glm::vec2 d(std::sin(angle), -std::cos(angle));
        const float tx = std::abs(d.x) > 1e-6f ? (r.w * 0.5f) / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? (r.h * 0.5f) / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    const auto uv = [&](glm::vec2 p) { return glm::vec2((p.x - r.x) / r.w, (p.y - r.y) / r.h); };
    constexpr int kSteps = 48;
    // A full circle takes 48 triangles and a quarter 12, so each spans at most 7.5 degrees.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
    const float total = glm::two_pi<float>() * amount * (clockwise ? 1.f : -1.f);
    constexpr float kStart[4] = {glm::pi<float>(), glm::half_pi<float>(), 0.f,
                                 1.5f * glm::pi<float>()};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    glm::vec2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
        const glm::vec2 next =
            edge(start + total * static_cast<float>(i) / static_cast<float>(steps));
        // Corners are swapped for the other direction so that all triangles wind the same way.
        if (clockwise)
            Triangle(centre, prev, next, uv(centre), uv(prev), uv(next), color);
        else
            Triangle(centre, next, prev, uv(centre), uv(next), uv(prev), color);
        // Neighbouring triangles share this exact point, which leaves no gap between them.
        prev = next;
    }
}

void InterfacePainter::Text(std::string_view text, const PixelRect& r, int pixelSize, bool bold,
                            const Color& color, TextAlign align, TextVAlign valign, bool wrap,
                            float squash, float zoom) {
    // Written as negated comparisons so that a scale that is not a number is refused too.
    if (color.a <= 0.f || text.empty() || pixelSize <= 0 || !(squash > 0.f) || !(zoom > 0.f))
        return;
    // The texture is white-on-clear coloured by the vertex colour, so a colour change re-uses it.
    const CachedTexture& t = m_texts.Get(text, pixelSize, bold, Color{1.f, 1.f, 1.f, 1.f},
                                         wrap ? std::max(1, static_cast<int>(r.w)) : 0);
    if (!t.id) return;
    Use(t);
    const float w = static_cast<float>(t.width) * zoom;
    // Squash flattens the height only: 40 pixels at squash 0.5 and zoom 0.9 come out 18 high.
    const float h = static_cast<float>(t.height) * squash * zoom;
    float x = r.x, y = r.y;
    if (align == TextAlign::Center) x = r.x + (r.w - w) * 0.5f;
    if (align == TextAlign::Right) x = r.x + r.w - w;
    if (valign == TextVAlign::Middle) y = r.y + (r.h - h) * 0.5f;
    if (valign == TextVAlign::Bottom) y = r.y + r.h - h;
    // A whole-pixel corner lines the text's pixels up with the screen's when it is drawn unscaled,
    // which keeps it sharp.
    x = std::round(x);
    y = std::round(y);
    Quad({x, y}, {x + w, y + h}, {0.f, 0.f}, {1.f, 1.f}, color);
}

}  // namespace platform::gl
