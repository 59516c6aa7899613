/*
 * Builds small interfaces from JSON, lays them out at a chosen screen size and compares the
 * resulting rectangles, scales and text lines with values worked out by hand. Build parses and
 * instantiates a template, Layout sets the screen size and runs the layout pass, and Rt looks up
 * an element whose results are then read. Rectangles and text results come from the last pass, so
 * a test that changes a field, a transform or a text calls Layout again before it checks them.
 */
#include <string>

#include "GameTest.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

using platform::Canvas;
using platform::RectTransform;
using platform::SceneObject;
using platform::UiRect;

namespace {
class UiLayoutTest : public GameTest {
protected:
    // ASSERT macros need a function that returns void, so a failed parse is recorded with EXPECT
    // and gives null; a caller that wants to stop there must check the result itself. The fixture
    // keeps the template, so it outlives this call.
    SceneObject* Build(const std::string& json) {
        auto t = platform::Template::Parse(json, "test.json", "Root");
        EXPECT_TRUE(t);
        if (!t) return nullptr;
        templates.push_back(std::move(t));
        return templates.back()->Instantiate(nullptr);
    }
    // The path is relative to root, such as "Panel/Upper". Gives null when nothing is found; root
    // itself must not be null.
    RectTransform* Rt(SceneObject* root, const std::string& path) {
        platform::Transform* t = root->transform()->Find(path);
        return t ? RectTransform::Of(t->gameObject()) : nullptr;
    }
    // The size has to be set before the run, because the canvas scale, and with it the rectangles,
    // is derived from it.
    void Layout(int w, int h) {
        platform::Screen::SetSize(w, h);
        platform::UiLayout::Run();
    }
    std::vector<std::unique_ptr<platform::Template>> templates;
};

// x and y are the top left corner in screen pixels with y counted downwards, although anchors and
// anchored positions count upwards.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// A screen canvas with a top bar stretched across, a bottom-right button pivoted at its
// corner, a centred panel and a child anchored inside the panel's upper half.
const char* kScreen = R"({
  "name": "Canvas",
  "components": [ { "type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } ],
  "children": [
    { "name": "Top", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "sizeDelta": [0, 140], "anchoredPosition": [0, -88] },
        { "type": "Image" } ] },
    { "name": "Corner", "components": [
        { "type": "RectTransform", "anchor": [1, 0], "pivot": [1, 0], "size": [200, 100],
          "anchoredPosition": [-48, 48] },
        { "type": "Image" } ] },
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [800, 600] },
        { "type": "Image" } ],
      "children": [
        { "name": "Upper", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1],
              "sizeDelta": [-40, -40] } ] } ] }
  ]
})";
}  // namespace

TEST_F(UiLayoutTest, AnchorsAndPivotsResolveAtReferenceAndHalfSize) {
    SceneObject* root = Build(kScreen);
    ASSERT_TRUE(root);
    struct Case {
        int w, h;
        float s;  // screen pixels per reference pixel
    };
    for (const Case& c : {Case{1080, 1920, 1.f}, Case{540, 960, 0.5f}}) {
        // Names the screen size in a failure, since both rounds report from the same lines in
        // ExpectRect.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Layout(c.w, c.h);
        EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->scaleFactor(), c.s);
        ExpectRect(Rt(root, "Top")->screenRect(), 0, 88 * c.s, 1080 * c.s, 140 * c.s);
        // Anchor and pivot are both the bottom right corner, so the offset is the margin: x = 1080
        // - 48 - 200 = 832 and y = 1920 - 48 - 100 = 1772, halved to 416 and 886 on the small
        // screen.
        ExpectRect(Rt(root, "Corner")->screenRect(), (1080 - 48 - 200) * c.s,
                   (1920 - 48 - 100) * c.s, 200 * c.s, 100 * c.s);
        // Centred: (1080 - 800) / 2 = 140 and (1920 - 600) / 2 = 660.
        ExpectRect(Rt(root, "Panel")->screenRect(), 140 * c.s, 660 * c.s, 800 * c.s, 600 * c.s);
        // Upper half of the panel, 20 in from each side.
        ExpectRect(Rt(root, "Panel/Upper")->screenRect(), 160 * c.s, 680 * c.s, 760 * c.s,
                   260 * c.s);
    }
}

// Whether a canvas is a root is kept between frames and follows every change that can alter
// it: re-parenting anywhere above it, a canvas added to or destroyed on an ancestor.
TEST_F(UiLayoutTest, RootCanvasFollowsParentsAndCanvasesAbove) {
    // No layout is run in this test: isRoot() must be right straight after each change, not just
    // after the next pass.
    SceneObject* outer = scene->CreateObject("Outer");
    outer->AddComponent<Canvas>();
    SceneObject* holder = scene->CreateObject("Holder");
    SceneObject* inner = scene->CreateObject("Inner", holder->transform());
    auto* canvas = inner->AddComponent<Canvas>();
    EXPECT_TRUE(canvas->isRoot());
    holder->transform()->SetParent(outer->transform(), false);  // a grandparent's change
    EXPECT_FALSE(canvas->isRoot());
    holder->transform()->SetParent(nullptr, false);
    EXPECT_TRUE(canvas->isRoot());
    auto* above = holder->AddComponent<Canvas>();
    EXPECT_FALSE(canvas->isRoot());
    holder->transform()->SetParent(nullptr, false);  // no change: the kept answer stands
    EXPECT_FALSE(canvas->isRoot());
    scene->DestroyComponent(above);
    EXPECT_TRUE(canvas->isRoot());
}

TEST_F(UiLayoutTest, WidthOrHeightMatchOnAnotherAspect) {
    SceneObject* root = Build(kScreen);
    Canvas* canvas = root->GetComponent<Canvas>();
    // 1080x2340 (a tall phone): width match keeps 1080 units across, height match 1920 down.
    canvas->matchWidthOrHeight = 0.f;
    Layout(1080, 2340);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
    EXPECT_NEAR(Rt(root, "Top")->screenRect().width, 1080.f, 0.01f);
    canvas->matchWidthOrHeight = 1.f;
    Layout(1080, 2340);
    EXPECT_NEAR(canvas->scaleFactor(), 2340.f / 1920.f, 1e-5f);
    // size() is in reference units, not pixels: at a scale of 2340 / 1920 = 1.21875 the 1080
    // pixels across are about 886.15 units.
    EXPECT_NEAR(Rt(root, "Top")->size().x, 1080.f / (2340.f / 1920.f), 0.01f);
}

TEST_F(UiLayoutTest, TransformMovesAndScalesFollowTheRect) {
    SceneObject* root = Build(kScreen);
    Layout(1080, 1920);
    RectTransform* panel = Rt(root, "Panel");
    // Anchored at the centre, so the local position is the anchored position.
    panel->transform()->SetLocalPosition({100.f, -50.f, 0.f});
    // The changes go through the transform rather than the rect, and the next layout must take
    // them over instead of restoring the template's values.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    Layout(1080, 1920);
    EXPECT_EQ(panel->anchoredPosition(), glm::vec2(100.f, -50.f));
    // The centre moves to (640, 1010), as a local y of -50 is 50 further down the screen. Half
    // scale gives 400 x 300, so the corner is at (440, 860).
    ExpectRect(panel->screenRect(), 540 + 100 - 200, 960 + 50 - 150, 400, 300);
    // The child scales with it.
    ExpectRect(Rt(root, "Panel/Upper")->screenRect(), 540 + 100 - 190, 960 + 50 - 140, 380, 130);
    // World units are 100 reference pixels from the screen's centre.
    glm::vec3 w = panel->transform()->position();
    EXPECT_NEAR(w.x, 1.f, 1e-4f);
    EXPECT_NEAR(w.y, -0.5f, 1e-4f);
}

TEST_F(UiLayoutTest, GridAndLinearLayoutPlaceActiveChildren) {
    SceneObject* root = Build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Grid", "components": [
            { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [500, 1000] },
            { "type": "GridLayoutGroup", "cellSize": [200, 100], "spacing": [20, 10],
              "padding": [10, 10, 5, 5] } ],
          "children": [ { "name": "a", "components": [ { "type": "RectTransform" } ] },
                        { "name": "b", "active": false, "components": [ { "type": "RectTransform" } ] },
                        { "name": "c", "components": [ { "type": "RectTransform" } ] },
                        { "name": "d", "components": [ { "type": "RectTransform" } ] } ] },
        { "name": "Row", "components": [
            { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "size": [1080, 200] },
            { "type": "LinearLayoutGroup", "direction": "Horizontal", "spacing": 24,
              "childAlignment": "MiddleCenter" } ],
          "children": [ { "name": "x", "components": [ { "type": "RectTransform", "size": [120, 120] } ] },
                        { "name": "y", "components": [ { "type": "RectTransform", "size": [180, 180] } ] } ] }
      ]})");
    Layout(1080, 1920);
    // Two columns fit in 480 (10 + 200 + 20 + 200 + 10 = 440); the hidden child takes no cell.
    ExpectRect(Rt(root, "Grid/a")->screenRect(), 10, 5, 200, 100);
    // With b hidden, c takes the cell after a: x = 10 + 200 + 20 = 230. d then opens the second
    // row at y = 5 + 100 + 10 = 115.
    ExpectRect(Rt(root, "Grid/c")->screenRect(), 230, 5, 200, 100);
    ExpectRect(Rt(root, "Grid/d")->screenRect(), 10, 115, 200, 100);
    // 120 + 24 + 180 = 324 wide, centred in 1080 and each centred in the 200 high row.
    ExpectRect(Rt(root, "Row/x")->screenRect(), 378, 1720 + 40, 120, 120);
    // x is 378 + 120 + 24 = 522. The row's top is at 1920 - 200 = 1720, and (200 - 180) / 2 = 10
    // centres the child in it.
    ExpectRect(Rt(root, "Row/y")->screenRect(), 522, 1720 + 10, 180, 180);
}

TEST_F(UiLayoutTest, TextWrapsAlignsAndFitsWithTheFont) {
    SceneObject* root = Build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "T", "components": [
            { "type": "RectTransform", "size": [300, 200] },
            { "type": "Text", "text": "Not much cash <color=#FF0000>today</color>", "fontSize": 36,
              "alignment": "MiddleCenter" } ] },
        { "name": "Fit", "components": [
            { "type": "RectTransform", "size": [200, 50] },
            { "type": "Text", "text": "123456789 Cash", "bestFit": true, "minSize": 12,
              "maxSize": 60, "wrap": false } ] } ]})");
    Layout(540, 960);
    auto* t = root->transform()->Find("T")->gameObject()->GetComponent<platform::Text>();
    EXPECT_EQ(t->visibleText(), "Not much cash today");
    // The colour tag splits the text into two runs, the plain words first and "today" second; the
    // tag itself is not part of the visible text.
    ASSERT_EQ(t->runs().size(), 2u);
    EXPECT_EQ(t->runs()[1].color, platform::Color::FromBytes(255, 0, 0));
    EXPECT_TRUE(t->runs()[1].tagged);
    EXPECT_FALSE(t->runs()[0].tagged);
    ASSERT_GE(t->lines().size(), 2u);
    // Lines are centred one by one, each by its own width: one 260 wide would start at x = 20.
    for (const auto& l : t->lines()) {
        EXPECT_LE(l.width, 300.f * platform::Text::kFitShare);
        EXPECT_NEAR(l.x, (300.f - l.width) / 2.f, 0.01f);
    }
    EXPECT_FALSE(t->overflowing());
    auto* fit = root->transform()->Find("Fit")->gameObject()->GetComponent<platform::Text>();
    // 60 is the upper limit, so a smaller result shows that the text was shrunk to fit its box.
    EXPECT_LT(fit->resolvedFontSize(), 60);
    EXPECT_GE(fit->resolvedFontSize(), 12);
    EXPECT_FALSE(fit->overflowing());
    // One size more would not fit.
    EXPECT_GT(platform::Font::Measure("123456789 Cash", fit->resolvedFontSize() + 1, false),
              200.f * 0.97f);
    // Too long even at the smallest size: reported, not hidden.
    fit->SetText("A sentence far too long for a small box at any allowed size");
    // The new text and limit take effect in the next Layout. The size then stops at 30, and
    // overflowing() tells that the text still does not fit.
    fit->minSize = 30;
    Layout(540, 960);
    EXPECT_TRUE(fit->overflowing());
    EXPECT_EQ(fit->resolvedFontSize(), 30);
    // The same layout in canvas units at both screen sizes.
    const auto lines540 = t->lines().size();
    // Doubling the screen changes the scale but not the 300 unit wide box, so the line count must
    // stay the same.
    Layout(1080, 1920);
    EXPECT_EQ(t->lines().size(), lines540);
}

TEST_F(UiLayoutTest, TheDejaVuFontIsMeasured) {
    // The installed font measures "W" wider than "i"; the fixed fallback would not.
    ASSERT_TRUE(platform::Font::Available());
    // With one fixed width per character both letters would measure the same, so asking for more
    // than double tells a real font from the fallback.
    EXPECT_GT(platform::Font::Measure("W", 40, false),
              platform::Font::Measure("i", 40, false) * 2.f);
    EXPECT_GE(platform::Font::Measure("W", 40, true), platform::Font::Measure("W", 40, false));
}
