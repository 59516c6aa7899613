/*
 * Drives the interface painter directly, without canvases: a test passes Draw a function of
 * painter calls, which a small layer runs while the renderer draws an empty scene. The pixels are
 * then compared with the sky and with known flat colours from two SVG sprites written to the
 * fixture's own content root. Rectangles are in target pixels with y growing downwards. The later
 * tests also look at uploads, draw calls and atlas pages to check caching and batching. The code
 * is compiled only where IF_HAVE_GL is set.
 */
#if IF_HAVE_GL
#include <functional>
#include <memory>
#include <vector>

#include "GameTest.h"
#include "TempContent.h"
#include "platform/gl/InterfacePainter.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"

using platform::Color;
using platform::gl::FillKind;
using platform::gl::InterfacePainter;
using platform::gl::PixelRect;
using platform::gl::TextAlign;
using platform::gl::TextVAlign;

namespace {
constexpr int kW = 300;
constexpr int kH = 200;

// A 100x100 sprite: a 20 px red frame around a blue middle.
constexpr std::string_view kFrame =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#FF0000"/>
  <rect x="20" y="20" width="60" height="60" fill="#0000FF"/>
</svg>)";
constexpr std::string_view kGreen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
  <rect width="10" height="10" fill="#00FF00"/></svg>)";

// Passes the painter on to whatever function the test has stored; with none stored, it draws
// nothing and the frame is just the sky.
struct Layer : platform::gl::InterfaceLayer {
    std::function<void(InterfacePainter&)> draw;
    void Draw(const platform::Scene&, InterfacePainter& p) override {
        if (draw) draw(p);
    }
};
}  // namespace

// The interface over an empty scene (the sky), checked by what lands inside each rectangle.
class InterfacePainterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        platform::Resources::SetRoot(content.root.string());  // GameTest set the shipped one
        // The files are in place before the first draw asks for them. The painter's calls name
        // them without the folder root's path and without the .svg ending.
        content.Write("Atlas/UI/frame.svg", kFrame);
        content.Write("Atlas/UI/green.svg", kGreen);
        std::string error;
        context = platform::gl::OffscreenContext::Create(error);
        ASSERT_NE(context, nullptr) << error;
        renderer = platform::gl::Renderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        target = platform::gl::RenderTarget::Create(kW, kH, error);
        ASSERT_NE(target, nullptr) << error;
        // The layer is a plain member of the fixture, so it is still alive when TearDown releases
        // the renderer that points to it.
        renderer->SetInterface(&layer);
    }
    void TearDown() override {
        target.reset();
        renderer.reset();
        context.reset();
        GameTest::TearDown();
    }
    void Draw(std::function<void(InterfacePainter&)> f) {
        // The function stays stored after this call returns. Most tests capture locals by
        // reference, so a later draw should go through this helper, which replaces the function
        // first.
        layer.draw = std::move(f);
        target->Bind();
        renderer->Draw(*scene, {0, 0, kW, kH});
        platform::gl::Renderer::ReadPixels({0, 0, kW, kH}, pixels);
    }
    glm::ivec4 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    bool Is(int x, int y, int r, int g, int b) const {
        const glm::ivec4 p = At(x, y);
        // Each channel may be off by up to 23, which leaves room for blending and rounding; alpha
        // is not compared.
        return std::abs(p.r - r) < 24 && std::abs(p.g - g) < 24 && std::abs(p.b - b) < 24;
    }
    bool IsSky(int x, int y) const {
        const glm::ivec4 p = At(x, y);
        return p.b >= p.g && p.g >= p.r && p.r >= 0x8D && p.b >= 0xF2;
    }
    // Pixels that are not sky, and whether all of them are inside the rectangle.
    int Painted(const PixelRect& inside, bool& allInside) const {
        // The flag starts as true and stays so when nothing is painted, so a caller that expects a
        // picture must check the count as well. The right and lower edges are exclusive.
        int n = 0;
        allInside = true;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!IsSky(x, y)) {
                    ++n;
                    allInside = allInside && x >= inside.x && x < inside.x + inside.w &&
                                y >= inside.y && y < inside.y + inside.h;
                }
        return n;
    }

    TempContent content;
    Layer layer;
    std::unique_ptr<platform::gl::OffscreenContext> context;
    std::unique_ptr<platform::gl::Renderer> renderer;
    std::unique_ptr<platform::gl::RenderTarget> target;
    std::vector<uint8_t> pixels;
};

TEST_F(InterfacePainterTest, ASpriteDrawsInsideItsRectangleOnly) {
    const PixelRect r{40, 30, 100, 100};
    Draw([&](InterfacePainter& p) { p.Sprite("Atlas/UI/frame", r, {1, 1, 1, 1}); });
    EXPECT_TRUE(Is(45, 35, 255, 0, 0));  // the frame
    EXPECT_TRUE(Is(90, 80, 0, 0, 255));  // the middle
    bool inside = false;
    // The sprite is drawn at its own size, so the count is exact: all 10000 pixels, with no
    // blended edge spilling over.
    EXPECT_EQ(Painted(r, inside), 100 * 100);
    EXPECT_TRUE(inside);
}

TEST_F(InterfacePainterTest, AlphaZeroAndEmptyRectanglesDrawNothing) {
    // Covers alpha 0 on a sprite, a plain rectangle and a text, then a rectangle of zero width and
    // a fill amount of zero.
    Draw([&](InterfacePainter& p) {
        p.Sprite("Atlas/UI/frame", {10, 10, 50, 50}, {1, 1, 1, 0});
        p.Rect({100, 10, 50, 50}, {1, 0, 0, 0});
        p.Text("Hidden", {10, 100, 200, 50}, 30, true, {1, 1, 1, 0}, TextAlign::Left,
               TextVAlign::Top, false);
        p.Sprite("Atlas/UI/frame", {200, 10, 0, 50}, {1, 1, 1, 1});
        p.FilledSprite("Atlas/UI/frame", {200, 100, 50, 50}, {1, 1, 1, 1}, FillKind::Horizontal,
                       0.f, 0);
    });
    bool inside = false;
    EXPECT_EQ(Painted({0, 0, 0, 0}, inside), 0);
    // Unseen elements must be dropped before drawing, not drawn transparently: the pixels would
    // look the same, but the number of calls would not.
    EXPECT_EQ(renderer->stats().drawCalls, 1);  // the sky
}

TEST_F(InterfacePainterTest, ColourAndAlphaTintTheSprite) {
    Draw([&](InterfacePainter& p) {
        p.Sprite("Atlas/UI/green", {0, 0, 50, 50}, {1, 1, 1, 0.5f});
        p.Rect({100, 0, 50, 50}, Color::FromBytes(0, 0, 0));
    });
    const glm::ivec4 half = At(25, 25);
    // At half alpha the sky's red of about 143 falls to about 71, under the limit of 113, and its
    // blue of 244 to 122. Green takes half from the sprite and half from the sky, so it stays
    // above 200.
    EXPECT_GT(half.g, 200);        // green over sky blue ...
    EXPECT_LT(half.r, 0x8F - 30);  // ... half of each
    EXPECT_NEAR(half.b, 0xF4 / 2, 12);
    EXPECT_TRUE(Is(125, 25, 0, 0, 0));
}

TEST_F(InterfacePainterTest, ASlicedSpriteKeepsItsBorderWhenStretched) {
    // 280 wide from a 100 px sprite with a 20 px border: the red frame stays 20 px wide.
    Draw([&](InterfacePainter& p) {
        p.SlicedSprite("Atlas/UI/frame", {100, 100}, {20, 20, 20, 20}, 1.f, {10, 10, 280, 100},
                       {1, 1, 1, 1});
    });
    EXPECT_TRUE(Is(15, 60, 255, 0, 0));
    // This point is 30 pixels in, past the 20 pixel border. Stretched as a whole, the sprite would
    // grow 2.8 times across and its frame would be 56 pixels wide.
    EXPECT_TRUE(Is(40, 60, 0, 0, 255));  // a plain stretch would still be red here
    EXPECT_TRUE(Is(260, 60, 0, 0, 255));
    EXPECT_TRUE(Is(284, 60, 255, 0, 0));
    EXPECT_TRUE(Is(150, 14, 255, 0, 0));  // top edge
    EXPECT_TRUE(IsSky(295, 60));
}

TEST_F(InterfacePainterTest, FilledSpritesShowTheirAmount) {
    struct Case {
        FillKind kind;
        float amount;
        int origin;
        glm::ivec2 drawn, empty;
    };
    // The square runs from 50 to 150 both ways. A vertical quarter from origin 0 fills y 125 to
    // 150, so 140 is painted and 110 is not; from origin 1 it fills y 50 to 75.
    const PixelRect r{50, 50, 100, 100};
    for (const Case& c : {Case{FillKind::Horizontal, 0.5f, 0, {70, 100}, {130, 100}},
                          Case{FillKind::Horizontal, 0.5f, 1, {130, 100}, {70, 100}},
                          Case{FillKind::Vertical, 0.25f, 0, {100, 140}, {100, 110}},
                          Case{FillKind::Vertical, 0.25f, 1, {100, 55}, {100, 90}},
                          // a quarter clockwise from the top (origin 2): the top-right quarter
                          Case{FillKind::Radial360, 0.25f, 2, {130, 70}, {70, 70}}}) {
        // A sprite, and no sprite: a plain colour cut the same way.
        for (const char* sprite : {"Atlas/UI/green", ""}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.kind) * 10 + c.origin) + sprite);
            Draw([&](InterfacePainter& p) {
                // The green tint leaves the green sprite as it is and colours the plain fill, so
                // one colour check serves both.
                p.FilledSprite(sprite, r, {0, 1, 0, 1}, c.kind, c.amount, c.origin);
            });
            EXPECT_TRUE(Is(c.drawn.x, c.drawn.y, 0, 255, 0));
            EXPECT_TRUE(IsSky(c.empty.x, c.empty.y));
        }
    }
}

TEST_F(InterfacePainterTest, TextDrawsInsideItsRectangleWhereverItIsAligned) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        const PixelRect r{20, 40, 260, 80};
        Draw([&](InterfacePainter& p) {
            p.Text("12.34K", r, 36, true, {0, 0, 0, 1}, align, TextVAlign::Middle, false);
        });
        bool inside = false;
        // The count has to come with the inside check, which an empty picture would pass.
        EXPECT_GT(Painted(r, inside), 200);
        EXPECT_TRUE(inside);
    }
    // A long text wraps inside the width of its rectangle.
    const PixelRect narrow{20, 10, 120, 180};
    Draw([&](InterfacePainter& p) {
        // The last argument turns wrapping on. The sentence is far wider than 120 pixels at this
        // size, so on one line it would leave the rectangle.
        p.Text("Collect the cash of every floor", narrow, 24, false, {0, 0, 0, 1}, TextAlign::Left,
               TextVAlign::Top, true);
    });
    bool inside = false;
    EXPECT_GT(Painted(narrow, inside), 200);
    EXPECT_TRUE(inside);
}

TEST_F(InterfacePainterTest, AClipMasksWhatIsOutsideIt) {
    Draw([&](InterfacePainter& p) {
        p.PushClip({0, 0, 100, 200});
        p.PushClip({50, 0, 200, 200});  // nested: only 50..100 is left
        p.Rect({0, 0, 300, 200}, {0, 0, 0, 1});
        // Two clips were pushed, so two are popped; with one left, the rectangle at x = 250 below
        // would be cut away.
        p.PopClip();
        p.PopClip();
        p.Rect({250, 0, 50, 50}, {0, 0, 0, 1});
    });
    EXPECT_TRUE(IsSky(40, 100));
    EXPECT_TRUE(Is(60, 100, 0, 0, 0));
    // Column 99 is the last one inside, as the right edge at 100 is exclusive.
    EXPECT_TRUE(Is(99, 100, 0, 0, 0));
    EXPECT_TRUE(IsSky(150, 100));
    EXPECT_TRUE(Is(275, 25, 0, 0, 0));  // after the clip
}

TEST_F(InterfacePainterTest, QuadsAreBatchedByTextureAndCachedAfterTheFirstFrame) {
    const auto many = [](InterfacePainter& p) {
        // The ten sprites share one name and size, and the ten texts are just "x0" and "x1", so
        // three pictures serve twenty quads.
        for (int i = 0; i < 10; ++i)
            p.Sprite("Atlas/UI/green", {static_cast<float>(i * 20), 0, 16, 16}, {1, 1, 1, 1});
        for (int i = 0; i < 10; ++i)
            p.Text("x" + std::to_string(i % 2), {static_cast<float>(i * 20), 100, 20, 40}, 20,
                   false, {0, 0, 0, 1}, TextAlign::Left, TextVAlign::Top, false);
    };
    Draw(many);
    EXPECT_EQ(renderer->stats().textureUploads, 3);  // one sprite size, two texts
    EXPECT_EQ(renderer->stats().drawCalls, 1 + 1);   // the sky and one batch from the atlas
    Draw(many);
    EXPECT_EQ(renderer->stats().textureUploads, 0);
    // Overlapping sprites keep their order: the last one drawn is on top.
    Draw([](InterfacePainter& p) {
        for (int i = 0; i < 4; ++i)
            p.Sprite(i % 2 ? "Atlas/UI/green" : "Atlas/UI/frame", {10.f * i, 0, 16, 16},
                     {1, 1, 1, 1});
    });
    // The third sprite covers x 20 to 36 and the fourth starts at 30, so x = 35 lies in their
    // overlap. Red here would mean that batching had changed the order.
    EXPECT_TRUE(Is(35, 8, 0, 255, 0));
}

TEST_F(InterfacePainterTest, TheAtlasIsBoundedAndStartsAfreshWhenFull) {
    platform::gl::TextureAtlas atlas(256, 1);  // one page: room for a few 64 px sprites
    platform::gl::SpriteCache cache(atlas);
    // Each height is a separate picture of at least 64 * 60 = 3840 pixels, and a 256x256 page has
    // room for 17 at most. The twenty heights on offer are therefore enough to fill it.
    for (int size = 60; size < 80 && !atlas.full(); ++size) cache.Get("Atlas/UI/green", 64, size);
    EXPECT_TRUE(atlas.full());
    EXPECT_EQ(atlas.pages(), 1);
    // Past the atlas a sprite still draws, from a texture of its own.
    EXPECT_NE(cache.Get("Atlas/UI/green", 64, 90).id, 0u);
    // Cached sprites refer to places in the atlas, so the cache is emptied together with it;
    // entries kept over the reset would point at space given to other pictures.
    cache.Clear();
    atlas.Reset();
    EXPECT_FALSE(atlas.full());
    EXPECT_EQ(cache.size(), 0u);
    // A missing sprite is logged once and not retried.
    cache.Get("Atlas/UI/nothing", 10, 10);
    cache.Get("Atlas/UI/nothing", 10, 10);
    int errors = 0;
    // Counts the log entries that name the sprite, so a second attempt that failed again would
    // show up as 2.
    for (const auto& l : platform::Log::Captured())
        errors += l.text.find("Atlas/UI/nothing") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(InterfacePainterTest, PicturesShareTheAtlasSoDifferentSpritesAndTextsBatch) {
    Draw([](InterfacePainter& p) {
        // Sprites and texts alternate on purpose: if they came from different textures, the order
        // of drawing would force a new call at each change.
        for (int i = 0; i < 6; ++i) {
            p.Sprite(i % 2 ? "Atlas/UI/green" : "Atlas/UI/frame", {40.f * i, 0, 30, 30},
                     {1, 1, 1, 1});
            p.Text("n" + std::to_string(i), {40.f * i, 40, 40, 40}, 20, false, {0, 0, 0, 1},
                   TextAlign::Left, TextVAlign::Top, false);
        }
    });
    EXPECT_EQ(renderer->stats().drawCalls, 1 + 1);  // the sky and one batch
    // The sixth sprite starts at x = 200 and the fifth at 160, both 30 wide, so the samples at 215
    // and 175 are their centres. Wrong atlas coordinates would show another picture there.
    EXPECT_TRUE(Is(215, 15, 0, 255, 0));            // the sixth sprite, green, where it belongs
    EXPECT_TRUE(Is(175, 15, 0, 0, 255));            // the fifth's blue middle
}
#endif
