/*
 * Draws interface templates through the renderer into a 270x480 offscreen target and judges the
 * outcome from the pixels read back, by sampling points or counting colours inside and outside an
 * element's screen rectangle. The fixture builds a screen with several elements; a test that
 * changes objects runs Frame to bring the layout up to date and then Draw, which refills the pixel
 * buffer that the helpers read. Tests with canvases of their own switch the fixture's canvas off
 * where its colours would disturb the counts. Those that draw world-space canvases also add a main
 * camera first. The code is compiled only where IF_HAVE_GL is set.
 */
#if IF_HAVE_GL
#include <algorithm>
#include <memory>
#include <vector>

#include "GameTest.h"
#include "platform/core/Screen.h"
#include "platform/gl/CanvasLayer.h"
#include "platform/gl/InterfacePainter.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace {
// Width and height must change together: both are a quarter of a 1080x1920 reference, so one scale
// serves both directions. Pixel numbers in the tests rest on it, such as 50 pixels for a coin of
// 200 units.
constexpr int kW = 270;
constexpr int kH = 480;  // a quarter of the reference size: 0.25 pixels per canvas unit

// A canvas with: a coin icon, a green sliced button with a label, a hidden panel, a panel in
// a group at alpha 0, and a scroll view whose content reaches below its viewport.
constexpr std::string_view kScreen = R"({
  "name": "Screen",
  "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Coin", "components": [
        { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "position": [40, -40],
          "size": [200, 200] },
        { "type": "Image", "sprite": "coin_02" } ] },
    { "name": "Collect", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0], "position": [0, 60],
          "size": [600, 200] },
        { "type": "Image", "sprite": "btn_green", "imageType": "Sliced", "border": 40 } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Text", "text": "COLLECT", "fontSize": 80, "bold": true,
          "alignment": "MiddleCenter", "color": "#FFFFFF" } ] } ] },
    { "name": "Hidden", "active": false, "components": [
        { "type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "size": [300, 300] },
        { "type": "Image", "color": "#000000" } ] },
    { "name": "Faded", "components": [
        { "type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "position": [0, -400],
          "size": [300, 300] },
        { "type": "CanvasGroup", "alpha": 0 } ],
      "children": [ { "name": "Box", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Image", "color": "#000000" } ] } ] },
    { "name": "List", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [400, 400] },
        { "type": "ScrollRect" } ],
      "children": [ { "name": "Content", "components": [
        { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [400, 1200] },
        { "type": "Image", "color": "#FF0000" } ] } ] }
  ]
})";
}  // namespace

// Interface templates drawn over the sky, checked by what lands inside each element.
class CanvasLayerTest : public GameTest {
protected:
    // The order matters: the context comes first because the renderer and the target are made in
    // it, and the screen size is set before the template's first layout. Failures use ASSERT, so a
    // later step does not run on a null pointer.
    void SetUp() override {
        GameTest::SetUp();
        // The template names its components by type string, so the interface types are registered
        // before it is parsed.
        platform::RegisterUiComponents(platform::ComponentRegistry::Global());
        platform::Screen::SetSize(kW, kH);
        std::string error;
        context = platform::gl::OffscreenContext::Create(error);
        ASSERT_NE(context, nullptr) << error;
        renderer = platform::gl::Renderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        target = platform::gl::RenderTarget::Create(kW, kH, error);
        ASSERT_NE(target, nullptr) << error;
        layer = std::make_unique<platform::gl::CanvasLayer>();
        // The renderer gets a plain pointer while the fixture keeps ownership, so the layer has to
        // stay alive for as long as something is drawn.
        renderer->SetInterface(layer.get());
        auto t = platform::Template::Parse(kScreen, "inline", "Screen");
        ASSERT_NE(t, nullptr);
        root = t->Instantiate(nullptr);
        ASSERT_NE(root, nullptr);
        // Runs one frame so that the rectangles are laid out before a test asks for them; tests
        // that change nothing can call Draw at once.
        Frame();
    }
    // The layer, target and renderer are released while the context they were used with still
    // exists; the context follows them. Nothing may be drawn once the layer is reset.
    void TearDown() override {
        scene.reset();
        layer.reset();
        target.reset();
        renderer.reset();
        context.reset();
        GameTest::TearDown();
    }
    // Binds the target first, so that both the drawing and the reading back work on it. It does
    // not run a frame: a change to the objects needs Frame before this call.
    void Draw() {
        target->Bind();
        renderer->Draw(*scene, {0, 0, kW, kH});
        platform::gl::Renderer::ReadPixels({0, 0, kW, kH}, pixels);
    }
    glm::ivec4 At(int x, int y) const {
        // Rows are stored from the top, four bytes to a pixel: (10, 2) starts at byte (2 * 270 +
        // 10) * 4 = 2200. There is no range check, so callers keep to 0..kW-1 and 0..kH-1, and
        // Draw must have filled the buffer.
        const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    bool IsSky(int x, int y) const {
        const glm::ivec4 p = At(x, y);
        // The sky is told by its order of channels, blue at least green and green at least red,
        // with red from 141 and blue from 242. White meets these conditions too, so an element
        // checked this way needs a dark or strongly coloured fill.
        return p.b >= p.g && p.g >= p.r && p.r >= 0x8D && p.b >= 0xF2;
    }
    platform::UiRect Rect(std::string_view path) const {
        // The path is relative to the fixture's root, with slashes between levels as in
        // "List/Content". It must name an existing object, because the result of Find is used
        // without a check.
        return platform::RectTransform::Of(root->transform()->Find(path)->gameObject())
            ->screenRect();
    }
    // Non-sky pixels inside / outside the rectangle.
    void Count(const platform::UiRect& r, int& inside, int& outside, int margin = 0) const {
        // Both counts start again at zero on each call. The margin widens the rectangle on all
        // four sides, so that pixels on a blended edge count as inside.
        inside = outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (IsSky(x, y)) continue;
                const bool in = x >= r.x - margin && x < r.x + r.width + margin &&
                                y >= r.y - margin && y < r.y + r.height + margin;
                ++(in ? inside : outside);
            }
    }

    std::unique_ptr<platform::gl::OffscreenContext> context;
    std::unique_ptr<platform::gl::Renderer> renderer;
    std::unique_ptr<platform::gl::RenderTarget> target;
    std::unique_ptr<platform::gl::CanvasLayer> layer;
    platform::SceneObject* root = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(CanvasLayerTest, EachElementDrawsInsideItsRectangleAndHiddenOnesDrawNothing) {
    Draw();
    // The coin: its gold inside its rectangle (50x50 pixels at the top left).
    const platform::UiRect coin = Rect("Coin");
    // 200 units at 0.25 pixels per unit.
    EXPECT_NEAR(coin.width, 50.f, 0.5f);
    const glm::ivec4 gold = At(static_cast<int>(coin.x + 14), static_cast<int>(coin.y + 25));
    // The sample is at (24, 35), since the coin starts 40 units, or 10 pixels, from the left and
    // top edges. High red with low blue cannot be sky, whose blue is at least 242.
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 100);
    // The hidden panel and the panel at group alpha 0 leave the sky in their corner.
    for (int y = 2; y < 75; y += 6) {
        // Both panels would be 75 pixels wide at the right edge, so x = 265 lies in them. The
        // first would cover y 0 to 75; the second starts 400 units lower, at y 100.
        EXPECT_TRUE(IsSky(kW - 5, y)) << y;        // "Hidden" at the top right
        EXPECT_TRUE(IsSky(kW - 5, 100 + y)) << y;  // "Faded" below it
    }
    // The button's green and its white label, both inside the button.
    const platform::UiRect button = Rect("Collect");
    const glm::ivec4 green =
        At(static_cast<int>(button.x + 6), static_cast<int>(button.y + button.height / 2));
    // The sample is 6 pixels in from the left edge at half height, away from the centred label, so
    // it shows the button's own picture.
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 120);
    int white = 0;
    for (int y = static_cast<int>(button.y); y < static_cast<int>(button.y + button.height); ++y)
        for (int x = static_cast<int>(button.x); x < static_cast<int>(button.x + button.width);
             ++x) {
            const glm::ivec4 p = At(x, y);
            // Adds one for a pixel whose three channels are all above 230. The limit of 30 below
            // is low on purpose: it proves that letters were drawn without depending on their
            // exact shape.
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 30);
}

TEST_F(CanvasLayerTest, AScrollViewClipsItsContentToItsViewport) {
    Draw();
    const platform::UiRect list = Rect("List");
    const platform::UiRect content = Rect("List/Content");
    // Without this the test would prove nothing: the content is 300 pixels tall and the view 100,
    // so two thirds of it must be cut off.
    ASSERT_GT(content.height, list.height);  // the content reaches below the view
    int inside = 0, outside = 0;
    // Red only inside the list's rectangle.
    int red = 0, redOutside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec4 p = At(x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) {
                ++red;
                // One pixel of slack at the edges keeps rounding of the rectangle from counting as
                // a leak.
                const bool in = x >= list.x - 1 && x <= list.x + list.width && y >= list.y - 1 &&
                                y <= list.y + list.height;
                redOutside += !in;
            }
        }
    // The view is 100x100 pixels, so at least 9000 of its 10000 must be red. This guards against
    // content that passes the check below because it was not drawn.
    EXPECT_GT(red, static_cast<int>(list.width * list.height * 0.9f));
    EXPECT_EQ(redOutside, 0);
    (void)inside;
    (void)outside;
}

TEST_F(CanvasLayerTest, RichTextDrawsEachColouredPartInsideTheTextsRectangle) {
    auto t = platform::Template::Parse(R"({ "name": "Rich", "components": [
        { "type": "Canvas", "sortingOrder": 5 } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [900, 300] },
        { "type": "Text", "text": "<color=#FF0000>8888</color>8888", "fontSize": 120,
          "bold": true, "alignment": "MiddleCenter", "color": "#000000" } ] } ] })",
                                       "inline", "Rich");
    ASSERT_NE(t, nullptr);
    platform::SceneObject* rich = t->Instantiate(nullptr);
    ASSERT_NE(rich, nullptr);
    // The fixture's canvas has red content and could add to the counts, so it is switched off
    // before the frame.
    root->SetActive(false);
    Frame();
    Draw();
    const platform::UiRect r =
        platform::RectTransform::Of(rich->transform()->Find("Label")->gameObject())->screenRect();
    int red = 0, black = 0, outside = 0;
    // The starting values lie beyond the opposite ends of the picture, so the first pixel found of
    // each colour replaces them.
    float redRight = 0.f, blackLeft = 1e9f;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec4 p = At(x, y);
            const bool isRed = p.r > 180 && p.g < 80 && p.b < 80;
            const bool isBlack = p.r < 60 && p.g < 60 && p.b < 60;
            // Letter edges are blended with the sky or the neighbouring colour and match neither
            // test; they are left out of the counts.
            if (!isRed && !isBlack) continue;
            const bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            outside += !in;
            if (isRed) {
                ++red;
                redRight = std::max(redRight, static_cast<float>(x));
            } else {
                ++black;
                blackLeft = std::min(blackLeft, static_cast<float>(x));
            }
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(black, 100);
    EXPECT_EQ(outside, 0);
    // The tagged part overrides the label's black and the rest falls back to it. Two pixels of
    // overlap are allowed where the last red digit meets the first black one.
    EXPECT_LE(redRight, blackLeft + 2.f);  // the red part comes first, then the black one
}

TEST_F(CanvasLayerTest, AWorldSpaceCanvasDrawsWhereTheMainCameraSeesIt) {
    auto* cam = scene->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // The camera keeps its default rotation and looks along +z, so from z = -10 the origin is
    // straight ahead. The canvas size of 2x2 is in world units here, with no screen scaling.
    cam->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    cam->AddComponent<platform::Camera>();
    auto t = platform::Template::Parse(R"({ "name": "FloorUI", "components": [
        { "type": "Canvas", "renderMode": "WorldSpace" },
        { "type": "RectTransform", "size": [2, 2] } ],
      "children": [ { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Image", "color": "#000000" } ] } ] })",
                                       "inline", "FloorUI");
    ASSERT_NE(t, nullptr);
    platform::SceneObject* panel = t->Instantiate(nullptr);
    ASSERT_NE(panel, nullptr);
    root->SetActive(false);
    Frame();
    Draw();
    // The 2x2 panel at the origin, seen from 10 units away: around the picture's centre.
    const platform::UiRect r =
        platform::RectTransform::Of(panel->transform()->Find("Panel")->gameObject())->screenRect();
    // An empty rectangle could still have its middle at the right place, so a real width is
    // required before the centre is compared.
    ASSERT_GT(r.width, 5.f);
    EXPECT_NEAR(r.x + r.width / 2, kW / 2.f, 2.f);
    EXPECT_NEAR(r.y + r.height / 2, kH / 2.f, 2.f);
    const glm::ivec4 c = At(kW / 2, kH / 2);
    EXPECT_LT(c.r + c.g + c.b, 30);
    // Four pixels above the reported rectangle there must be sky, which ties the drawn size to the
    // computed one.
    EXPECT_TRUE(IsSky(kW / 2, static_cast<int>(r.y) - 4));
}

// Of two world-space panels over one another, the nearer one covers the farther one, whichever
// came first (a floor's panel in front covers the earn label rising behind it), and takes the tap.
TEST_F(CanvasLayerTest, ANearerWorldSpacePanelCoversAFartherOne) {
    auto* cam = scene->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    cam->AddComponent<platform::Camera>();
    // Builds a one-panel canvas by joining the name and colour into the JSON, and sets its depth
    // before the first frame sees it. It returns null when parsing fails, which the callers assert
    // on.
    auto make = [](const char* name, const char* colour, float z) {
        auto t = platform::Template::Parse(
            std::string(R"({ "name": ")") + name +
                R"(", "components": [ { "type": "Canvas", "renderMode": "WorldSpace" },
                { "type": "RectTransform", "size": [2, 2] }, { "type": "Image", "color": ")" +
                colour + R"(" } ] })",
            "inline", name);
        platform::SceneObject* o = t ? t->Instantiate(nullptr) : nullptr;
        if (o) o->transform()->SetLocalPosition({0.f, 0.f, z});
        return o;
    };
    root->SetActive(false);
    platform::SceneObject* near = make("Near", "#000000", 0.f);
    // The camera is at z = -10, so this panel is 11 units away and the other 10. Making it second
    // separates the two possible rules: by order of creation it would end up on top.
    platform::SceneObject* far = make("Far", "#FFFFFF", 1.f);  // made after: drawn first
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    Frame();
    Draw();
    const glm::ivec4 c = At(kW / 2, kH / 2);
    EXPECT_LT(c.r + c.g + c.b, 30);
    const auto roots = platform::Canvas::RootCanvases();
    // The list is in drawing order, with the farthest first. The count is a lower limit, so other
    // root canvases may follow the two panels.
    ASSERT_GE(roots.size(), 2u);  // world-space ones first
    EXPECT_EQ(roots[0]->gameObject(), far);
    EXPECT_EQ(roots[1]->gameObject(), near);
    EXPECT_GT(roots[0]->depth(), roots[1]->depth());
    // Both panels cover the middle of the screen, so the tap has to be settled by depth in the
    // same way as the drawing.
    platform::RectTransform* hit = platform::EventSystem::Raycast({kW / 2.f, kH / 2.f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), near);
}

// Seen from above like the floor panels, the canvas comes out flatter than wide: a label that
// fills its button's height stays inside the button and centred on it.
TEST_F(CanvasLayerTest, AWorldSpaceLabelSeenAtASlantStaysInsideItsButton) {
    auto* cam = scene->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0.f, 8.f, -6.7f});
    // Pitched 50 degrees down from a height of 8 and 6.7 back, the view's middle meets the origin:
    // 6.7 * tan 50° is about 8. The canvas at scale 0.01 is 4 x 1.2 world units there.
    cam->transform()->SetLocalEulerAngles({50.f, 0.f, 0.f});
    cam->AddComponent<platform::Camera>()->fieldOfView = 60.f;
    auto t = platform::Template::Parse(R"({ "name": "FloorUI",
      "transform": { "scale": [0.01, 0.01, 0.01] },
      "components": [
        { "type": "Canvas", "renderMode": "WorldSpace" },
        { "type": "RectTransform", "size": [400, 120] } ],
      "children": [ { "name": "Button", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Image", "color": "#FFFFFF" } ],
        "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          { "type": "Text", "text": "8888", "fontSize": 90, "bold": true,
            "alignment": "MiddleCenter", "color": "#000000" } ] } ] } ] })",
                                       "inline", "FloorUI");
    ASSERT_NE(t, nullptr);
    platform::SceneObject* panel = t->Instantiate(nullptr);
    ASSERT_NE(panel, nullptr);
    root->SetActive(false);
    Frame();
    Draw();
    const platform::UiRect r =
        platform::RectTransform::Of(panel->transform()->Find("Button")->gameObject())->screenRect();
    ASSERT_GT(r.width, 50.f);
    // Compares pixels per canvas unit down and across. The panel stands upright and the view is
    // tilted by 50 degrees, so the ratio is about cos 50° = 0.64, well under 0.8. If it were not,
    // the test would not cover the slanted case.
    ASSERT_LT(r.height / 120.f, 0.8f * r.width / 400.f);  // foreshortened
    int black = 0, outside = 0;
    float top = 1e9f, bottom = -1e9f;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec4 p = At(x, y);
            // Dark pixels can only be the label: the button is white, and the sky's blue alone is
            // above 150.
            if (p.r + p.g + p.b > 150) continue;
            ++black;
            outside +=
                x < r.x - 1 || x > r.x + r.width + 1 || y < r.y - 1 || y > r.y + r.height + 1;
            top = std::min(top, static_cast<float>(y));
            // A pixel row y covers y to y + 1, so the lower edge is one more than the last row.
            // Rows 10 to 19 give 10 and 20, with the middle at 15.
            bottom = std::max(bottom, static_cast<float>(y) + 1.f);
        }
    EXPECT_GT(black, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR((top + bottom) / 2.f, r.y + r.height / 2.f, 2.f);
}

// World-space texts are rendered at coarse steps of size and drawn at the size wanted, so a
// label moving in depth keeps its rendered picture.
TEST_F(CanvasLayerTest, WorldSpaceTextSizesComeInStepsNeverSmallerThanWanted) {
    struct Case {
        float wanted;
        int rendered;
    };
    // The cases fit steps of 1 up to 16, 2 up to 32, 4 up to 64 and 8 above that: 16.5 goes to 18,
    // 33 to 36 and 65 to 72. A size already on a step, such as 64 or 200, stays as it is.
    for (const Case c : {Case{0.2f, 1}, Case{12.f, 12}, Case{12.3f, 13}, Case{16.f, 16},
                         Case{16.5f, 18}, Case{31.f, 32}, Case{33.f, 36}, Case{35.2f, 36},
                         Case{64.f, 64}, Case{65.f, 72}, Case{90.f, 96}, Case{200.f, 200}}) {
        SCOPED_TRACE(c.wanted);
        const int r = platform::gl::CanvasLayer::RenderedTextSize(c.wanted);
        EXPECT_EQ(r, c.rendered);
        EXPECT_GE(static_cast<float>(r), c.wanted);
        // Bounds the waste of rounding up. The widest case is 65 drawn from 72, a factor of 1.108;
        // the floor of 1 is for sizes under a pixel, where 0.2 becomes 1.
        EXPECT_LE(static_cast<float>(r), std::max(c.wanted * 1.11f, 1.f));
    }
}

TEST_F(CanvasLayerTest, AWorldSpaceLabelMovingALittleInDepthUploadsNothing) {
    auto* cam = scene->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    cam->AddComponent<platform::Camera>();
    auto t = platform::Template::Parse(R"({ "name": "Label",
      "transform": { "scale": [0.01, 0.01, 0.01] },
      "components": [
        { "type": "Canvas", "renderMode": "WorldSpace" },
        { "type": "RectTransform", "size": [400, 120] },
        { "type": "Text", "text": "+1.5K", "fontSize": 90, "bold": true,
          "alignment": "MiddleCenter", "color": "#000000" } ] })",
                                       "inline", "Label");
    ASSERT_NE(t, nullptr);
    platform::SceneObject* label = t->Instantiate(nullptr);
    ASSERT_NE(label, nullptr);
    root->SetActive(false);
    Frame();
    Draw();
    int black = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) black += At(x, y).r < 80;
    // Makes sure the label was drawn, and so uploaded, by the first Draw. Otherwise zero uploads
    // in the loop could simply mean that nothing was visible.
    EXPECT_GT(black, 20);
    // Rising and nearing as an earn label does: its projected size changes a little each frame.
    for (int i = 1; i <= 5; ++i) {
        // By the fifth step the distance falls from 10 to 9.5, so the label grows by about 5
        // percent. The rounded text size must stay on the same step for the uploads to remain at
        // zero.
        label->transform()->SetLocalPosition({0.f, 0.02f * i, -0.1f * i});
        Frame();
        Draw();
        EXPECT_EQ(renderer->stats().textureUploads, 0) << i;
    }
}

// A turned element draws turned about its pivot, and its children's offsets turn with it (the
// lucky spin's wheel): an arm turned a quarter counter-clockwise puts its tip above the centre,
// and its long bar stands upright.
TEST_F(CanvasLayerTest, ATurnedElementAndItsChildrenDrawTurnedAboutItsPivot) {
    root->SetActive(false);
    auto t = platform::Template::Parse(R"({ "name": "Wheel",
      "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Arm", "components": [
          { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [600, 40] },
          { "type": "Image", "color": "#000000" } ],
        "children": [ { "name": "Tip", "components": [
          { "type": "RectTransform", "anchor": [0.5, 0.5], "position": [400, 0],
            "size": [80, 80] },
          { "type": "Image", "color": "#FF0000" } ] } ] } ] })",
                                       "inline", "Wheel");
    ASSERT_NE(t, nullptr);
    platform::SceneObject* wheel = t->Instantiate(nullptr);
    platform::Transform* arm = wheel->transform()->Find("Arm");
    // A positive angle about z turns counter-clockwise on the screen, so the tip's offset of 400
    // units to the right becomes 100 pixels upwards.
    arm->SetLocalEulerAngles({0.f, 0.f, 90.f});
    Frame();
    Draw();
    const auto* armRt = platform::RectTransform::Of(arm->gameObject());
    const auto* tipRt = platform::RectTransform::Of(arm->Find("Tip")->gameObject());
    // Boxes: the arm's upright (10 x 150 pixels) around the centre; the tip 100 pixels above.
    EXPECT_NEAR(armRt->screenRect().width, 10.f, 0.5f);
    EXPECT_NEAR(armRt->screenRect().height, 150.f, 0.5f);
    // The two rectangles differ once an element is turned: screenRect is the upright box around
    // the turned shape, while drawRect keeps the size before turning, 600 units or 150 pixels
    // wide.
    EXPECT_NEAR(armRt->drawRect().width, 150.f, 0.5f);
    EXPECT_NEAR(tipRt->screenRect().x + tipRt->screenRect().width / 2, kW / 2.f, 0.5f);
    EXPECT_NEAR(tipRt->screenRect().y + tipRt->screenRect().height / 2, kH / 2.f - 100.f, 0.5f);
    // Pixels: the bar is drawn upright, the tip red above the centre, nothing where they were.
    const glm::ivec4 bar = At(kW / 2, kH / 2 - 60), tip = At(kW / 2, kH / 2 - 100);
    // The bar is sampled at y = 180, which lies in the arm's span of 165 to 315 and clear of the
    // tip, which ends at 150.
    EXPECT_LT(bar.r + bar.g + bar.b, 30);
    EXPECT_GT(tip.r, 200);
    EXPECT_LT(tip.g, 40);
    // Unturned, the arm would cover x 60 to 210 on this row and the tip would be centred at x =
    // 235, so these two points would be black and red.
    EXPECT_TRUE(IsSky(kW / 2 + 60, kH / 2));
    EXPECT_TRUE(IsSky(kW / 2 + 100, kH / 2));
}

// A bar without a sprite (a plain colour, as the floors' level bars) shows its fill amount: a
// quarter from the left, from the right, or from the bottom.
TEST_F(CanvasLayerTest, APlainFilledBarShowsOnlyItsAmount) {
    root->SetActive(false);
    struct Case {
        const char* method;
        int origin;
        platform::UiRect part;  // of the 400x400-unit (100-pixel) square at the screen's centre
    };
    // The top left corner of the square, (85, 190). A quarter of its side is 25 pixels, so a fill
    // from the right starts at x + 75 and one from the bottom at y + 75.
    const float x = kW / 2.f - 50.f, y = kH / 2.f - 50.f;
    const Case cases[] = {
        {"Horizontal", 0, {x, y, 25.f, 100.f}},
        {"Horizontal", 1, {x + 75.f, y, 25.f, 100.f}},
        {"Vertical", 0, {x, y + 75.f, 100.f, 25.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.origin));
        const std::string json =
            std::string(R"({ "name": "Bar", "components": [ { "type": "Canvas" } ],
          "children": [ { "name": "Fill", "components": [
            { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [400, 400] },
            { "type": "Image", "color": "#000000", "imageType": "Filled", "fillAmount": 0.25,
              "fillMethod": ")") +
            c.method + R"(", "fillOrigin": )" + std::to_string(c.origin) + " } ] } ] }";
        auto t = platform::Template::Parse(json, "inline", "Bar");
        ASSERT_NE(t, nullptr);
        platform::SceneObject* bar = t->Instantiate(nullptr);
        ASSERT_NE(bar, nullptr);
        Frame();
        Draw();
        int inside = 0, outside = 0;
        // The one-pixel margin allows for a blended edge of the cut.
        Count(c.part, inside, outside, 1);
        EXPECT_GT(inside, 2000);  // the quarter's 2500 pixels
        EXPECT_EQ(outside, 0);
        // Switched off before the next case; otherwise this bar's quarter would still be drawn and
        // would count as outside the next one's.
        bar->SetActive(false);
    }
}

TEST_F(CanvasLayerTest, ChangingAnAlphaOrActivatingShowsTheElementNextFrame) {
    // One element is shown through its active flag and the other by writing the group's alpha
    // field directly, with no call to announce the change. Both must be picked up by the next
    // frame.
    root->transform()->Find("Hidden")->gameObject()->SetActive(true);
    platform::RectTransform::Of(root->transform()->Find("Faded")->gameObject())
        ->gameObject()
        ->GetComponent<platform::CanvasGroup>()
        ->alpha = 1.f;
    Frame();
    Draw();
    // The points lie in the two panels at the right edge: the first covers y 0 to 75, the second y
    // 100 to 175. Both are sky in the unchanged screen.
    const glm::ivec4 a = At(kW - 5, 10), b = At(kW - 5, 110);
    EXPECT_LT(a.r + a.g + a.b, 30);
    EXPECT_LT(b.r + b.g + b.b, 30);
}

TEST_F(CanvasLayerTest, ASteadyInterfaceUploadsNothingAndBatchesByTexture) {
    Draw();
    // SetUp runs a frame but draws nothing, so the pictures are first uploaded by this Draw. The
    // second one, with nothing changed in between, has to find them all cached.
    EXPECT_GT(renderer->stats().textureUploads, 0);
    Draw();
    EXPECT_EQ(renderer->stats().textureUploads, 0);
    // Sky; coin, button, label, list content: one call each (textures differ in order).
    EXPECT_LE(renderer->stats().drawCalls, 1 + 4);
}
#endif
