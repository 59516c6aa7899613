#include <string>

#include "GameTest.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using platform::Button;
using platform::EventSystem;
using platform::Input;
using platform::SceneObject;

namespace {
// Two overlapping buttons, the later one on top; a label on the lower one that takes no hits.
const char* kTwo = R"({
  "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Low", "components": [
        { "type": "RectTransform", "size": [400, 400] }, { "type": "Image" }, { "type": "Button" } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "size": [400, 100] }, { "type": "Text", "text": "low" } ] } ] },
    { "name": "High", "components": [
        { "type": "RectTransform", "size": [200, 200], "anchoredPosition": [150, 0] },
        { "type": "Image" }, { "type": "Button" } ] }
  ]})";

class UiEventTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        tmpl = platform::Template::Parse(kTwo, "two.json", "Canvas");
        root = tmpl->Instantiate(nullptr);
        low = Find("Low")->GetComponent<Button>();
        high = Find("High")->GetComponent<Button>();
        low->onClick.Add([this] { ++lowClicks; });
        high->onClick.Add([this] { ++highClicks; });
        Frame();
    }
    SceneObject* Find(const std::string& p) { return root->transform()->Find(p)->gameObject(); }
    void Tap(glm::vec2 p) {
        Input::PointerDown(p);
        Frame();
        Input::PointerUp(p);
        Frame();
    }
    std::unique_ptr<platform::Template> tmpl;
    SceneObject* root = nullptr;
    Button* low = nullptr;
    Button* high = nullptr;
    int lowClicks = 0, highClicks = 0;
};
}  // namespace

TEST_F(UiEventTest, TopmostHitWins) {
    // Screen centre is (540, 960); High covers x 590..790, Low x 340..740.
    struct Case {
        glm::vec2 at;
        int low, high;
    } cases[] = {{{400, 960}, 1, 0}, {{700, 960}, 0, 1}, {{780, 960}, 0, 1}, {{100, 100}, 0, 0}};
    for (const Case& c : cases) {
        lowClicks = highClicks = 0;
        Tap(c.at);
        EXPECT_EQ(lowClicks, c.low) << c.at.x;
        EXPECT_EQ(highClicks, c.high) << c.at.x;
    }
    // The label takes no hits, so its button gets the click.
    EXPECT_EQ(EventSystem::Raycast({540, 960})->gameObject()->name(), "Low");
}

// A turned button takes taps on its turned rectangle only, not in the corners of the box around
// it: High (200 x 200 around x 690) turned 45 degrees reaches 141 pixels out along the axes.
TEST_F(UiEventTest, ATurnedButtonIsHitOnItsTurnedShape) {
    Find("High")->transform()->SetLocalEulerAngles({0.f, 0.f, 45.f});
    Frame();
    Tap({690.f + 130.f, 960.f});  // inside the diamond, outside the upright square
    EXPECT_EQ(highClicks, 1);
    Tap({690.f - 95.f, 960.f - 95.f});  // the box's corner: the low button below takes it
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(UiEventTest, HiddenLetsThroughAndNonInteractableBlocks) {
    const glm::vec2 overlap{700, 960};
    Find("High")->SetActive(false);
    Frame();
    Tap(overlap);
    EXPECT_EQ(lowClicks, 1) << "a hidden element is not hit";
    Find("High")->SetActive(true);
    high->SetInteractable(false);
    Frame();
    Tap(overlap);
    EXPECT_EQ(lowClicks, 1) << "a disabled button still covers what lies below";
    EXPECT_EQ(highClicks, 0);
    // A group that does not block lets the pointer through; a non-interactable group blocks.
    high->SetInteractable(true);
    auto* g = Find("High")->AddComponent<platform::CanvasGroup>();
    g->blocksRaycasts = false;
    Frame();
    Tap(overlap);
    EXPECT_EQ(lowClicks, 2);
    g->blocksRaycasts = true;
    g->interactable = false;
    Frame();
    Tap(overlap);
    EXPECT_EQ(lowClicks, 2);
    EXPECT_EQ(highClicks, 0);
    EXPECT_TRUE(EventSystem::pointerOverUI());
}

TEST_F(UiEventTest, ReleaseOutsideOrDraggingIsNoClick) {
    Input::PointerDown({400, 960});
    Frame();
    Input::SetPointerPosition({100, 100});
    Frame();
    Input::PointerUp({100, 100});
    Frame();
    EXPECT_EQ(lowClicks, 0);
    // Pressed look while held.
    Input::PointerDown({400, 960});
    Frame();
    EXPECT_TRUE(low->pressed());
    Input::PointerUp({400, 960});
    Frame();
    EXPECT_FALSE(low->pressed());
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(UiEventTest, ScrollViewDragsAndCoasts) {
    auto t = platform::Template::Parse(R"({
      "name": "Canvas2", "components": [ { "type": "Canvas", "sortingOrder": 5 } ],
      "children": [ { "name": "View", "components": [
          { "type": "RectTransform", "size": [600, 400] }, { "type": "Image" },
          { "type": "ScrollRect" } ],
        "children": [ { "name": "Content", "components": [
          { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [600, 2000] } ] } ] } ]
    })",
                                       "s.json", "Canvas2");
    SceneObject* c2 = t->Instantiate(nullptr);
    Frame();
    auto* sr = c2->transform()->Find("View")->gameObject()->GetComponent<platform::ScrollRect>();
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1.f);
    // Drag up by 300 px over 10 frames: the content follows, then coasts on.
    Input::PointerDown({540, 1000});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::SetPointerPosition({540, 1000.f - 30.f * static_cast<float>(i)});
        Frame();
    }
    const float dragged = sr->content()->anchoredPosition().y;
    EXPECT_NEAR(dragged, 300.f, 0.01f);
    Input::PointerUp({540, 700});
    Frame();
    Frames(30);
    EXPECT_GT(sr->content()->anchoredPosition().y, dragged + 50.f);
    EXPECT_LE(sr->content()->anchoredPosition().y, 1600.f);
    EXPECT_EQ(lowClicks, 0) << "the scroll view on the higher canvas took the press";
    sr->SetVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(sr->content()->anchoredPosition().y, 1600.f);
}

// A scroll view (no drawable of its own) over a button: a row scrolled above the view is not
// drawn there and lets the tap through; the part of a row below the view takes nothing; a drag
// on the view between its rows scrolls it. View: x 340..740, y 760..1160 on screen.
TEST_F(UiEventTest, ScrollViewsClipHitsAndTakeDragsBetweenRows) {
    auto t = platform::Template::Parse(R"({
      "name": "Canvas2", "components": [ { "type": "Canvas", "sortingOrder": 5 } ],
      "children": [
        { "name": "Under", "components": [
            { "type": "RectTransform", "size": [400, 200], "anchoredPosition": [0, 400] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "name": "View", "components": [
            { "type": "RectTransform", "size": [400, 400] }, { "type": "ScrollRect" } ],
          "children": [ { "name": "Content", "components": [
            { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [400, 800] } ],
            "children": [
              { "name": "Above", "components": [
                  { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [400, 200],
                    "anchoredPosition": [0, 300] }, { "type": "Image" }, { "type": "Button" } ] },
              { "name": "Edge", "components": [
                  { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [400, 200],
                    "anchoredPosition": [0, -250] }, { "type": "Image" }, { "type": "Button" } ] }
            ] } ] } ]
    })",
                                       "clip.json", "Canvas2");
    SceneObject* c2 = t->Instantiate(nullptr);
    Frame();
    auto find = [&](const char* p) { return c2->transform()->Find(p)->gameObject(); };
    int under = 0, above = 0, edge = 0;
    find("Under")->GetComponent<Button>()->onClick.Add([&] { ++under; });
    find("View/Content/Above")->GetComponent<Button>()->onClick.Add([&] { ++above; });
    find("View/Content/Edge")->GetComponent<Button>()->onClick.Add([&] { ++edge; });
    struct Case {
        glm::vec2 at;
        int under, above, edge;
    } cases[] = {
        {{540, 560}, 1, 0, 0},   // the row above the view lies over Under: Under takes it
        {{540, 1100}, 0, 0, 1},  // the row's part inside the view
        {{540, 1190}, 0, 0, 0},  // its part below the view: nothing
    };
    for (const Case& c : cases) {
        under = above = edge = 0;
        Tap(c.at);
        EXPECT_EQ(under, c.under) << c.at.y;
        EXPECT_EQ(above, c.above) << c.at.y;
        EXPECT_EQ(edge, c.edge) << c.at.y;
    }
    platform::RectTransform* bare = EventSystem::Raycast({540, 800});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->gameObject()->name(), "View");
    auto* sr = find("View")->GetComponent<platform::ScrollRect>();
    Input::PointerDown({540, 800});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Input::SetPointerPosition({540, 800.f - 20.f * static_cast<float>(i)});
        Frame();
    }
    Input::PointerUp({540, 700});
    Frame();
    EXPECT_GE(sr->content()->anchoredPosition().y, 100.f);
}

TEST_F(UiEventTest, TheScreenInterfaceIsAboveTheScenesWorldPanels) {
    // A floor panel in the scene, created after the screen canvas and with a higher sorting
    // order, under the screen's buttons: world (x, y) lands at screen (540 + x, 960 - y).
    platform::Canvas::SetWorldToScreen([](const glm::vec3& w, glm::vec2& s) {
        s = {540.f + w.x, 960.f - w.y};
        return true;
    });
    struct Unproject {
        ~Unproject() { platform::Canvas::SetWorldToScreen(nullptr); }
    } unproject;
    auto t = platform::Template::Parse(R"({
      "name": "FloorUI", "components": [
        { "type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 10 },
        { "type": "RectTransform", "size": [800, 800] } ],
      "children": [ { "name": "btnUpgrade", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          { "type": "Image" }, { "type": "Button" } ] } ] })",
                                       "floor.json", "FloorUI");
    ASSERT_NE(t, nullptr);
    SceneObject* floor = t->Instantiate(nullptr);
    int floorClicks = 0;
    floor->transform()->Find("btnUpgrade")->gameObject()->GetComponent<Button>()->onClick.Add([&] {
        ++floorClicks;
    });
    Frame();
    // The panel covers x 140..940; Low x 340..740, High x 590..790.
    struct Case {
        glm::vec2 at;
        int low, high, floor;
        bool overUI;
    } cases[] = {{{400, 960}, 1, 0, 0, true},
                 {{700, 960}, 0, 1, 0, true},
                 {{200, 960}, 0, 0, 1, true},
                 {{900, 960}, 0, 0, 1, true},
                 {{60, 960}, 0, 0, 0, false}};
    for (const Case& c : cases) {
        lowClicks = highClicks = floorClicks = 0;
        Input::PointerDown(c.at);
        Frame();
        EXPECT_EQ(EventSystem::pointerOverUI(), c.overUI) << c.at.x;
        Input::PointerUp(c.at);
        Frame();
        EXPECT_EQ(lowClicks, c.low) << c.at.x;
        EXPECT_EQ(highClicks, c.high) << c.at.x;
        EXPECT_EQ(floorClicks, c.floor) << c.at.x;
    }
    // Drawn in the same order: the scene's panel first, the screen's interface over it.
    const auto roots = platform::Canvas::RootCanvases();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots.front()->gameObject(), floor);
    EXPECT_EQ(roots.back()->gameObject(), root);
}
