#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

namespace platform {

class Sprite;
class RectTransform;

// Something an interface element draws. The renderer reads everything it needs from here and
// from the element's RectTransform (screen rectangle, group alpha).
class Graphic : public Component {
public:
    Graphic() { SetWantsUpdate(false); }
    enum class Kind { Image, Text };
    virtual Kind kind() const = 0;

    Color color{1.f, 1.f, 1.f, 1.f};
    // Pointer hits stop here (the topmost hit element wins).
    bool raycastTarget = true;
    // Multiplied into the colour by a button's pressed / disabled look.
    Color tint{1.f, 1.f, 1.f, 1.f};

    // Colour × tint, alpha × the canvas groups' alpha.
    Color drawColor() const;
    RectTransform* rectTransform() const;
    void SetAlpha(float a) { color.a = a; }

protected:
    void ReadGraphicFields(const nlohmann::json& j);
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite (or a plain colour when it has none) stretched, nine-sliced or partly filled.
class Image : public Graphic {
public:
    Kind kind() const override { return Kind::Image; }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    // Nine-slice borders in sprite pixels: left, bottom, right, top.
    glm::vec4 border{0.f};
    bool preserveAspect = false;

    const Sprite* sprite() const { return m_sprite; }
    // Atlas and name of the sprite asked for (kept when it could not be loaded).
    const std::string& spriteName() const { return m_spriteName; }
    const std::string& atlasName() const { return m_atlasName; }
    void SetSprite(const Sprite* sprite);
    // Loads through the sprite cache; false (and no sprite) when missing.
    bool SetSprite(std::string_view atlas, std::string_view name);
    // Size delta ← the sprite's natural size.
    void SetNativeSize();

    void ReadFields(const nlohmann::json& j);

private:
    const Sprite* m_sprite = nullptr;
    std::string m_spriteName;
    std::string m_atlasName;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A stretch of a laid-out text: [start, end) bytes of visibleText(). A stretch inside a
// <color> tag has its own colour (tagged); the others draw in the text's drawColor().
struct TextRun {
    uint32_t start = 0;
    uint32_t end = 0;
    Color color;
    bool tagged = false;
};
// One line: [start, end) bytes of visibleText(), its width, and its left and top offsets in
// canvas units from the element rectangle's upper-left corner.
struct TextLine {
    uint32_t start = 0;
    uint32_t end = 0;
    float width = 0.f;
    float x = 0.f;
    float y = 0.f;
};

// Text in DejaVu Sans, laid out in the element's rectangle: alignment, word wrap, best fit and
// the rich tag <color=#RRGGBB> (or #RRGGBBAA) ... </color>. Layout is measured with the font
// itself, so wrapping is the same with and without a screen; it is redone only when the text,
// the size or the rectangle changes.
class Text : public Graphic {
public:
    // Share of the rectangle's width lines may fill (room for hinting at small sizes).
    static constexpr float kFitShare = 0.94f;

    Text() { raycastTarget = false; }
    Kind kind() const override { return Kind::Text; }

    const std::string& text() const { return m_text; }
    // No work when the text is unchanged.
    void SetText(std::string_view text);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    bool bold() const { return m_bold; }
    void SetBold(bool b);
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // else lines overflow sideways
    bool bestFit = false;  // shrink between minSize and maxSize to fit the rectangle
    int minSize = 10;
    int maxSize = 40;
    bool richText = true;
    float lineSpacing = 1.f;
    // An outline drawn around the glyphs (canvas units; 0 = none), for text on coloured art.
    float outlineWidth = 0.f;
    Color outlineColor = Color::FromBytes(59, 42, 26);

    // Results of the last layout (UiLayout calls Layout()).
    const std::string& visibleText() const { return m_visible; }
    const std::vector<TextRun>& runs() const { return m_runs; }
    const std::vector<TextLine>& lines() const { return m_lines; }
    int resolvedFontSize() const { return m_resolvedSize; }
    float lineHeight() const { return m_lineHeight; }
    glm::vec2 preferredSize() const { return m_preferred; }
    // Some line is wider than kFitShare of the rectangle, or the lines are taller than it.
    bool overflowing() const { return m_overflowing; }

    // Lays the text out in a rectangle of that size (canvas units), when anything changed.
    void Layout(glm::vec2 size);
    void ReadFields(const nlohmann::json& j);

private:
    void ParseRich();
    float BreakLines(int size, float width, std::vector<TextLine>& out, float& lineHeight);

    std::string m_text;
    int m_fontSize = 36;
    bool m_bold = false;
    std::string m_visible;
    std::vector<TextRun> m_runs;
    std::vector<TextLine> m_lines;
    int m_resolvedSize = 0;
    float m_lineHeight = 0.f;
    glm::vec2 m_preferred{0.f};
    bool m_overflowing = false;
    bool m_dirty = true;
    glm::vec2 m_laidOutSize{-1.f};
    TextAnchor m_laidOutAlign = TextAnchor::UpperLeft;
    bool m_laidOutWrap = true;
    bool m_laidOutBestFit = false;
};

}  // namespace platform
