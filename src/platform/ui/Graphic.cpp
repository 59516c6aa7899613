/*
 * Keeps loaded sprites for the interface, reads image and text settings from JSON, and lays text
 * out for drawing. Text goes from m_text through ParseRich(), which strips the colour tags into
 * m_visible and colour runs, then through BreakLines(), which cuts m_visible into measured lines,
 * and Layout() finally places those lines in the rectangle. Runs and lines are both byte offsets
 * into m_visible, so parsing has to come before breaking. An image that loads by name holds a bare
 * pointer into the sprite cache, which owns the sprite.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteCache.h"

namespace platform {
namespace {
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Sprites() {
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> s;
    return s;
}
}  // namespace

// The map owns the sprite, and the pointer handed out lasts until Clear(). A null result is stored
// as well, so a sprite that did not load is not tried again before then.
const Sprite* SpriteCache::Get(std::string_view atlas, std::string_view name) {
    std::string path = "Atlas/" + std::string(atlas) + "/" + std::string(name);
    auto& m = Sprites();
    auto it = m.find(path);
    if (it != m.end()) return it->second.get();
    auto sprite = Sprite::Load(path, std::string(atlas), std::string(name));
    const Sprite* raw = sprite.get();
    m.emplace(std::move(path), std::move(sprite));
    return raw;
}

// Destroys the cached sprites. An Image keeps its bare pointer, so it must be given a sprite again
// before it is next used.
void SpriteCache::Clear() {
    Sprites().clear();
}

// The parts multiply: alpha 1 with tint alpha 0.5 in a group at 0.5 draws at 0.25. Without a
// RectTransform the group is left out.
Color Graphic::drawColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    if (const RectTransform* rt = rectTransform()) c.a *= rt->groupAlpha();
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void Graphic::ReadGraphicFields(const nlohmann::json& j) {
    using namespace ui_json;
    RectTransform::Ensure(*gameObject());
    ColorField(j, "color", color);
    float alpha = 0.f;
    // Read after the colour, so it wins over the alpha there: "#FFFFFF80" with alpha 1 ends up
    // opaque.
    if (Get(j, "alpha", alpha)) color.a = alpha;
    Get(j, "raycastTarget", raycastTarget);
}

void Image::SetSprite(const Sprite* sprite) {
    m_sprite = sprite;
    if (sprite) {
        m_spriteName = sprite->name();
        m_atlasName = sprite->atlas();
    } else {
        m_spriteName.clear();
        m_atlasName.clear();
    }
}

bool Image::SetSprite(std::string_view atlas, std::string_view name) {
    const Sprite* s = SpriteCache::Get(atlas, name);
    m_sprite = s;
    m_spriteName = name;
    m_atlasName = atlas;
    return s != nullptr;
}

void Image::SetNativeSize() {
    if (!m_sprite) return;
    RectTransform& rt = RectTransform::Ensure(*gameObject());
    // With both anchors on one point the size delta is the element's full size, not an addition to
    // a stretched one.
    rt.SetAnchors(rt.anchorMin(), rt.anchorMin());
    rt.SetSizeDelta(m_sprite->size());
}

void Image::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    ReadGraphicFields(j);
    std::string atlas = "UI", name;
    Get(j, "atlas", atlas);
    if (Get(j, "sprite", name) && !name.empty()) {
        if (!SetSprite(atlas, name))
            Log::Error("Image: sprite Atlas/" + atlas + "/" + name + " is missing");
    }
    EnumField(j, "imageType", type,
              {{"Simple", ImageType::Simple},
               {"Sliced", ImageType::Sliced},
               {"Filled", ImageType::Filled}});
    EnumField(j, "fillMethod", fillMethod,
              {{"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}});
    Get(j, "fillOrigin", fillOrigin);
    Get(j, "fillAmount", fillAmount);
    fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    Get(j, "fillClockwise", fillClockwise);
    Vec4(j, "border", border);
    Get(j, "preserveAspect", preserveAspect);
    bool native = false;
    if (Get(j, "nativeSize", native) && native) SetNativeSize();
}

// ---- Text ----

void Text::SetText(std::string_view text) {
    if (text == m_text) return;
    m_text.assign(text);
    m_dirty = true;
}

void Text::SetFontSize(int size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    m_dirty = true;
}

void Text::SetBold(bool b) {
    if (b == m_bold) return;
    m_bold = b;
    m_dirty = true;
}

// Copies the text byte by byte, taking out colour tags and closing a run wherever the colour
// changes. An a, a b inside a red tag and a c give "abc" with the runs [0, 1), [1, 2) in red and
// tagged, and [2, 3). An opening tag with a bad colour, no '>' or eight levels already open is
// copied as plain text.
void Text::ParseRich() {
    m_visible.clear();
    m_runs.clear();
    Color stack[8];
    int depth = 0;
    Color cur{1.f, 1.f, 1.f, 1.f};
    uint32_t runStart = 0;
    auto flush = [&] {
        const auto end = static_cast<uint32_t>(m_visible.size());
        if (end > runStart) m_runs.push_back({runStart, end, cur, depth > 0});
        runStart = end;
    };
    std::string_view s = m_text;
    size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            if (s.compare(i, 7, "<color=") == 0) {
                size_t end = s.find('>', i);
                Color c;
                if (end != std::string_view::npos &&
                    ui_json::ParseHex(s.substr(i + 7, end - i - 7), c) && depth < 8) {
                    // The run so far has to close under the old colour before cur changes.
                    flush();
                    stack[depth++] = cur;
                    cur = c;
                    i = end + 1;
                    continue;
                }
            } else if (s.compare(i, 8, "</color>") == 0 && depth > 0) {
                flush();
                cur = stack[--depth];
                i += 8;
                continue;
            }
        }
        m_visible.push_back(s[i]);
        ++i;
    }
    flush();
}

// Returns the widest line and fills out with at least one line, even for empty text; a newline at
// the end adds an empty one. When wrapping, a candidate is measured from the line's start to the
// end of the next word. If "aaa bbb" measures 70 and "aaa bbb ccc" 110 in a width of 100, the line
// ends after bbb at byte 7 and the next starts at byte 8.
float Text::BreakLines(int size, float width, std::vector<TextLine>& out, float& lineHeight) {
    out.clear();
    lineHeight = Font::LineHeight(size, m_bold) * lineSpacing;
    const std::string_view v = m_visible;
    float widest = 0.f;
    size_t pos = 0;
    while (true) {
        size_t nl = v.find('\n', pos);
        const size_t paraEnd = nl == std::string_view::npos ? v.size() : nl;
        size_t lineStart = pos;
        if (!wrap) {
            TextLine l{static_cast<uint32_t>(pos), static_cast<uint32_t>(paraEnd),
                       Font::Measure(v.substr(pos, paraEnd - pos), size, m_bold), 0.f, 0.f};
            widest = std::max(widest, l.width);
            out.push_back(l);
        } else {
            // Greedy word wrap; a word longer than the line stays whole on its own line.
            size_t lastFit = lineStart;  // end of the last word that fits
            size_t i = lineStart;
            while (true) {
                size_t sp = v.find(' ', i);
                size_t wordEnd = (sp == std::string_view::npos || sp > paraEnd) ? paraEnd : sp;
                const float w =
                    Font::Measure(v.substr(lineStart, wordEnd - lineStart), size, m_bold);
                // A first word that is too wide fails the second test and is accepted, which also
                // keeps the loop moving forward.
                if (w > width && lastFit > lineStart) {
                    // Break before this word.
                    const float lw =
                        Font::Measure(v.substr(lineStart, lastFit - lineStart), size, m_bold);
                    out.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(lastFit),
                                   lw, 0.f, 0.f});
                    widest = std::max(widest, lw);
                    lineStart = lastFit;
                    while (lineStart < paraEnd && v[lineStart] == ' ') ++lineStart;
                    lastFit = lineStart;
                    i = lineStart;
                    continue;
                }
                lastFit = wordEnd;
                if (wordEnd >= paraEnd) {
                    out.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(paraEnd),
                                   w, 0.f, 0.f});
                    widest = std::max(widest, w);
                    break;
                }
                i = wordEnd + 1;
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return widest;
}

void Text::Layout(glm::vec2 size) {
    // alignment, wrap and bestFit are public fields without a setter that could set m_dirty, so
    // they are compared with copies from the last layout.
    if (!m_dirty && size == m_laidOutSize && alignment == m_laidOutAlign && wrap == m_laidOutWrap &&
        bestFit == m_laidOutBestFit)
        return;
    m_dirty = false;
    m_laidOutSize = size;
    m_laidOutAlign = alignment;
    m_laidOutWrap = wrap;
    m_laidOutBestFit = bestFit;
    ParseRich();
    // Lines are broken and fitted to 94 % of the width: glyphs drawn at a smaller screen size
    // are hinted up to about 6 % wider than their reference measure.
    const float fitWidth = size.x * kFitShare;
    int chosen = m_fontSize;
    float widest = 0.f;
    if (bestFit) {
        // The largest size in [minSize, maxSize] whose lines fit the rectangle.
        int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
        // The smallest size stands when none fits.
        chosen = lo;
        // Binary search, which relies on larger sizes taking more room: from 10 to 40 it tries 25,
        // then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            float lh = 0.f;
            const float w = BreakLines(mid, fitWidth, m_lines, lh);
            const float h = lh * static_cast<float>(m_lines.size());
            if (w <= fitWidth + 0.01f && h <= size.y + 0.01f) {
                chosen = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    m_resolvedSize = chosen;
    // Broken again because m_lines holds the last size tried, which need not be the chosen one.
    widest = BreakLines(chosen, fitWidth, m_lines, m_lineHeight);
    const float total = m_lineHeight * static_cast<float>(m_lines.size());
    m_preferred = {widest, total};
    m_overflowing = widest > fitWidth + 0.5f || total > size.y + 0.5f;
    // The anchors run in rows of three, so MiddleRight = 5 gives 5 % 3 = 2, ax 1, and 5 / 3 = 1,
    // ay 0.5. Text taller than the rectangle gets a negative top unless it is upper aligned, and
    // so spills over the upper edge.
    const int a = static_cast<int>(alignment);
    const float ax = static_cast<float>(a % 3) * 0.5f;
    const float ay = static_cast<float>(a / 3) * 0.5f;
    const float top = (size.y - total) * ay;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        TextLine& l = m_lines[i];
        l.x = (size.x - l.width) * ax;
        l.y = top + m_lineHeight * static_cast<float>(i);
    }
}

void Text::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    ReadGraphicFields(j);
    std::string t;
    if (Get(j, "text", t)) SetText(t);
    int size = m_fontSize;
    if (Get(j, "fontSize", size)) SetFontSize(size);
    bool b = false;
    if (Get(j, "bold", b)) SetBold(b);
    EnumField(j, "alignment", alignment,
              {{"UpperLeft", TextAnchor::UpperLeft},
               {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight},
               {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter},
               {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft},
               {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}});
    Get(j, "wrap", wrap);
    Get(j, "bestFit", bestFit);
    Get(j, "minSize", minSize);
    Get(j, "maxSize", maxSize);
    Get(j, "richText", richText);
    Get(j, "lineSpacing", lineSpacing);
    Get(j, "outline", outlineWidth);
    ColorField(j, "outlineColor", outlineColor);
    // The shared reader leaves a missing flag as it was; here a missing flag means that text lets
    // the pointer through.
    if (j.find("raycastTarget") == j.end()) raycastTarget = false;
}

}  // namespace platform
