/*
 * Turns a scene's canvases into painter calls. Draw gathers and sorts the root canvases,
 * DrawCanvas walks one canvas's draw list while opening and closing scroll clips, and DrawElement
 * wraps a turn around DrawUpright, which chooses the painter call for an image or places text run
 * by run. The member lists are scratch space whose storage is reused, and m_worldSpace is set for
 * each canvas before its elements because the text branch reads it. Everything ends up in the
 * painter's batch, so Draw belongs between the painter's Begin and End.
 */
#include "platform/gl/CanvasLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Sprite.h"
#include "platform/gl/InterfacePainter.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform::gl {
namespace {

PixelRect ToPixels(const UiRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Screen pixels per own unit of the element, across and down. They differ on a world-space
// canvas seen at a slant (the floor panels, looked at from above, come out flatter than wide);
// an axis with no extent takes the other's.
glm::vec2 PixelScale(const RectTransform& rt) {
    const glm::vec2 size = rt.size();
    const UiRect screen = rt.drawRect();
    // An element of 200 by 50 units covering 100 by 20 pixels gives 0.5 across and 0.4 down. The
    // checks avoid a division by zero, and 0 marks an axis without a usable extent.
    float x = size.x > 0.f && screen.width > 0.f ? screen.width / size.x : 0.f;
    float y = size.y > 0.f && screen.height > 0.f ? screen.height / size.y : 0.f;
    // With neither axis usable, the canvas's factor stands in so that x does not stay 0:
    // DrawUpright divides by it.
    if (x <= 0.f && y <= 0.f) x = y = rt.canvas() ? rt.canvas()->scaleFactor() : 1.f;
    return {x > 0.f ? x : y, y > 0.f ? y : x};
}

TextAlign Horizontal(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
        case 1:
            return TextAlign::Center;
        case 2:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

}  // namespace

int CanvasLayer::RenderedTextSize(float wanted) {
    // The 0.01 of slack keeps float noise from costing a whole size: 16.005 stays 16 instead of
    // becoming 17.
    const int size = std::max(1, static_cast<int>(std::ceil(wanted - 0.01f)));
    const int step = size <= 16 ? 1 : size <= 32 ? 2 : size <= 64 ? 4 : 8;
    // Rounds up to a multiple of the step: 33 has step 4 and becomes 36, while 17 has step 2 and
    // becomes 18.
    return (size + step - 1) / step * step;
}

CanvasLayer::CanvasLayer() {
    // The lambda looks the camera up on each call, so a change of main camera takes effect at
    // once. False means the point has no place on the screen, and `screen` is then left untouched.
    // The hook is shared by all canvases and the destructor clears it, so a new layer must be
    // built after the old one is gone.
    Canvas::SetWorldToScreen([](const glm::vec3& world, glm::vec2& screen) {
        const Camera* camera = Camera::main();
        if (!camera) return false;
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        if (s.z <= 0.f) return false;
        screen = {s.x, s.y};
        return true;
    });
    m_roots.reserve(16);
    m_clipOwners.reserve(8);
}

CanvasLayer::~CanvasLayer() {
    Canvas::SetWorldToScreen(nullptr);
}

void CanvasLayer::Draw(const Scene& scene, InterfacePainter& painter) {
    m_roots.clear();
    for (const Canvas* c : Canvas::All())
        if (c->gameObject()->scene() == &scene && c->isActiveAndEnabled() && c->isRoot())
            m_roots.push_back(c);
    // World-space canvases first: they belong to the scene behind the screen's interface.
    // The order is total, so a plain sort (which allocates nothing) does.
    std::sort(m_roots.begin(), m_roots.end(), Canvas::DrawsBefore);
    for (const Canvas* c : m_roots) DrawCanvas(*c, painter);
}

void CanvasLayer::DrawCanvas(const Canvas& canvas, InterfacePainter& painter) {
    m_clipOwners.clear();
    m_worldSpace = canvas.renderMode == CanvasRenderMode::WorldSpace;
    // The clip handling relies on the list's order: a scroll view comes before its descendants,
    // and these follow it without a break. An element from outside in between would end the clip
    // too early.
    for (const RectTransform* rt : canvas.drawList()) {
        // Leaving a scroll view's subtree ends its clip.
        while (!m_clipOwners.empty() &&
               !rt->transform()->IsChildOf(m_clipOwners.back()->transform())) {
            // A loop, because one element can lie outside several nested scroll views at once.
            painter.PopClip();
            m_clipOwners.pop_back();
        }
        // Drawn before its own clip is pushed, so a scroll view's background is cut only by the
        // clips around it.
        DrawElement(*rt, painter);
        if (const auto* scroll = rt->gameObject()->GetComponent<ScrollRect>();
            scroll && scroll->isActiveAndEnabled()) {
            const RectTransform* viewport = scroll->viewport();
            painter.PushClip(ToPixels((viewport ? viewport : rt)->screenRect()));
            m_clipOwners.push_back(rt);
        }
    }
    // Scroll views whose subtree runs to the end of the list still hold their clips; left open,
    // these would cut the next canvas.
    while (!m_clipOwners.empty()) {
        painter.PopClip();
        m_clipOwners.pop_back();
    }
}

void CanvasLayer::DrawElement(const RectTransform& rt, InterfacePainter& painter) {
    const float turn = rt.canvasRotation();
    if (turn == 0.f) return DrawUpright(rt, painter);
    painter.Turn(rt.screenPivot(), turn);
    DrawUpright(rt, painter);
    // The turn is painter state and would otherwise carry over to the next element. At 0 degrees
    // the pivot has no effect.
    painter.Turn({}, 0.f);
}

void CanvasLayer::DrawUpright(const RectTransform& rt, InterfacePainter& painter) {
    const Graphic* g = rt.graphic();
    if (!g || !g->isActiveAndEnabled()) return;
    const UiRect screen = rt.drawRect();
    if (screen.width <= 0.f || screen.height <= 0.f) return;
    const Color color = g->drawColor();
    if (color.a <= 0.f) return;
    const PixelRect r = ToPixels(screen);

    if (g->kind() == Graphic::Kind::Image) {
        const auto& image = static_cast<const Image&>(*g);
        const Sprite* sprite = image.sprite();
        // Past this check the sprite can be null only for Filled, which is why the other cases use
        // it unchecked.
        if (!sprite && image.type != ImageType::Filled) {
            painter.Rect(r, color);
            return;
        }
        switch (image.type) {
            case ImageType::Sliced:
                painter.SlicedSprite(sprite->path(), sprite->size(), image.border, PixelScale(rt).x,
                                     r, color);
                return;
            case ImageType::Filled: {
                const FillKind kind =
                    image.fillMethod == FillMethod::Horizontal ? FillKind::Horizontal
                    : image.fillMethod == FillMethod::Vertical ? FillKind::Vertical
                                                               : FillKind::Radial360;
                // Without a sprite the fill is a plain colour, cut the same way.
                painter.FilledSprite(sprite ? sprite->path() : std::string_view(), r, color, kind,
                                     image.fillAmount, image.fillOrigin, image.fillClockwise);
                return;
            }
            case ImageType::Simple:
                break;
        }
        PixelRect fit = r;
        if (image.preserveAspect && sprite->width() > 0.f && sprite->height() > 0.f) {
            // The smaller ratio fits both sides, and the rest is split evenly. A 100 by 50 sprite
            // in a 200 by 200 rectangle gets k = 2 and is drawn 200 by 100, 50 pixels down.
            const float k = std::min(r.w / sprite->width(), r.h / sprite->height());
            fit = {r.x + (r.w - sprite->width() * k) * 0.5f,
                   r.y + (r.h - sprite->height() * k) * 0.5f, sprite->width() * k,
                   sprite->height() * k};
        }
        painter.Sprite(sprite->path(), fit, color);
        return;
    }

    // Text: the layout's lines, each coloured run drawn where the layout put it. Glyphs are
    // rendered at the horizontal scale, which the layout measured widths for, and squeezed to
    // the vertical one, so lines stay inside the rectangle however it is projected.
    const auto& text = static_cast<const Text&>(*g);
    const glm::vec2 scale = PixelScale(rt);
    const float squash = scale.y / scale.x;
    const float wanted = static_cast<float>(text.resolvedFontSize()) * scale.x;
    // A 20 unit font at scale 0.85 wants 17 pixels. A world-space canvas renders it at 18 and
    // draws it at zoom 17/18; any other canvas rounds to a whole pixel size and keeps zoom 1.
    const int pixelSize = m_worldSpace ? RenderedTextSize(wanted)
                                       : std::max(1, static_cast<int>(std::lround(wanted)));
    const float zoom = m_worldSpace ? wanted / static_cast<float>(pixelSize) : 1.f;
    const std::string& visible = text.visibleText();
    const auto& runs = text.runs();
    const float lineHeight = text.lineHeight() * scale.y;
    for (const TextLine& line : text.lines()) {
        if (line.end <= line.start) continue;
        const float x = r.x + line.x * scale.x;
        const float y = r.y + line.y * scale.y;
        // With left and top alignment and no wrapping, the painter uses just this rectangle's
        // corner; the layout has already broken and placed the lines.
        const PixelRect lineRect{x, y, line.width * scale.x + static_cast<float>(pixelSize) * zoom,
                                 lineHeight};
        bool drawn = false;
        for (const TextRun& run : runs) {
            const uint32_t a = std::max(run.start, line.start), b = std::min(run.end, line.end);
            if (a >= b) continue;
            // A <color> tag sets the part's colour (the element's alpha still applies); the
            // untagged parts come white from the layout and take the element's colour.
            const bool tagged = run.color.r < 1.f || run.color.g < 1.f || run.color.b < 1.f;
            // The tag's colour replaces the element's but is still multiplied by the tint.
            const Color c = tagged ? Color{run.color.r * g->tint.r, run.color.g * g->tint.g,
                                           run.color.b * g->tint.b, run.color.a * color.a}
                                   : Color{color.r, color.g, color.b, run.color.a * color.a};
            float offset = 0.f;
            if (a > line.start) {
                int w = 0, h = 0;
                // The run starts where the text before it on this line ends, so that text's
                // rendered width is the offset. Size, weight and white colour match what the
                // painter asks for when drawing, which keeps both measured alike.
                const CachedTexture& prefix = painter.texts().Get(
                    std::string_view(visible).substr(line.start, a - line.start), pixelSize,
                    text.bold(), Color{1.f, 1.f, 1.f, 1.f}, 0);
                w = prefix.width;
                (void)h;
                offset = static_cast<float>(w) * zoom;
            }
            painter.Text(std::string_view(visible).substr(a, b - a),
                         {lineRect.x + offset, lineRect.y, lineRect.w, lineRect.h}, pixelSize,
                         text.bold(), c, TextAlign::Left, TextVAlign::Top, false, squash, zoom);
            drawn = true;
        }
        // A line that no run touches is still drawn, whole and in the element's colour.
        if (!drawn)
            painter.Text(std::string_view(visible).substr(line.start, line.end - line.start),
                         lineRect, pixelSize, text.bold(), color, TextAlign::Left, TextVAlign::Top,
                         false, squash, zoom);
    }
    (void)Horizontal;
}

}  // namespace platform::gl
