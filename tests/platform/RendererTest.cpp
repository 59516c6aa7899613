#if IF_HAVE_GL
#include <memory>
#include <vector>

#include "GameTest.h"
#include "platform/core/Screen.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEmitter.h"

using platform::Color;
using platform::MeshRenderer;
using platform::PrimitiveType;

namespace {
struct Rgba {
    int r, g, b, a;
};
constexpr int kW = 90;
constexpr int kH = 160;
}  // namespace

// Draws small scenes off-screen with Mesa and checks what lands where, by content: an object's
// colour inside the area it covers, the sky elsewhere.
class RendererTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        context = platform::gl::OffscreenContext::Create(error);
        ASSERT_NE(context, nullptr) << error;
        renderer = platform::gl::Renderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        target = platform::gl::RenderTarget::Create(kW, kH, error);
        ASSERT_NE(target, nullptr) << error;
        platform::Screen::SetSize(kW, kH);
        // A camera at -10 looking along +Z at the origin; the sun straight behind it.
        auto* cam = scene->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        camera = cam->AddComponent<platform::Camera>();
        auto* sun = scene->CreateObject("Sun");
        sun->AddComponent<platform::DirectionalLight>();
    }
    void TearDown() override {
        scene.reset();  // components leave the renderer's lists before the context goes
        target.reset();
        renderer.reset();
        context.reset();
        GameTest::TearDown();
    }
    MeshRenderer* Add(PrimitiveType type, glm::vec3 position, glm::vec3 size, Color color) {
        auto* o = scene->CreateObject("Mesh");
        o->transform()->SetLocalPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetPrimitive({type, size, 16, 0.1f});
        r->material().baseColor = color;
        return r;
    }
    void Draw() {
        target->Bind();
        renderer->Draw(*scene, {0, 0, kW, kH});
        platform::gl::Renderer::ReadPixels({0, 0, kW, kH}, pixels);
    }
    // x, y from the top-left.
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    static bool Close(Rgba p, Rgba q, int tolerance = 6) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    }
    bool IsSky(int x, int y) const {
        // Between the gradient's ends, blue above green above red.
        const Rgba p = At(x, y);
        return p.b >= p.g && p.g >= p.r && p.r >= 0x8F - 2 && p.b >= 0xF4 - 2;
    }
    bool Reddish(int x, int y) const {
        const Rgba p = At(x, y);
        return p.r > 150 && p.g < 60 && p.b < 60;
    }

    std::unique_ptr<platform::gl::OffscreenContext> context;
    std::unique_ptr<platform::gl::Renderer> renderer;
    std::unique_ptr<platform::gl::RenderTarget> target;
    platform::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(RendererTest, WithoutAnythingTheSkyGradientFillsThePicture) {
    camera->gameObject()->SetActive(false);
    Draw();
    EXPECT_TRUE(Close(At(45, 0), {0x8F, 0xD3, 0xF4, 255}));
    EXPECT_TRUE(Close(At(45, kH - 1), {0xE6, 0xF7, 0xFF, 255}));
    for (int y = 0; y < kH; y += 7) EXPECT_TRUE(IsSky(10, y)) << y;
}

TEST_F(RendererTest, AMeshCoversItsProjectedAreaInItsLitColour) {
    Add(PrimitiveType::Box, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, Color::FromBytes(255, 0, 0));
    Frame();
    Draw();
    // The box's front faces the camera and the sun straight on: its own colour.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, -0.5f});
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    EXPECT_TRUE(Close(At(cx, cy), {255, 0, 0, 255}, 8));
    // Just outside its projected corners, the sky.
    const glm::vec3 corner = camera->WorldToScreenPoint({0.5f, 0.5f, -0.5f});
    const int px = static_cast<int>(corner.x) + 3, py = static_cast<int>(corner.y) - 3;
    EXPECT_TRUE(IsSky(px, py));
    EXPECT_TRUE(IsSky(0, 0));
    EXPECT_EQ(renderer->stats().drawCalls, 2);  // sky + box
}

TEST_F(RendererTest, HiddenDisabledAndInvisibleMeshesDrawNothing) {
    enum Case { Inactive, Disabled, AlphaZero, Visible };
    for (Case c : {Inactive, Disabled, AlphaZero, Visible}) {
        SCOPED_TRACE(static_cast<int>(c));
        auto* r =
            Add(PrimitiveType::Sphere, {0, 0, 0}, glm::vec3(2.f), Color::FromBytes(255, 0, 0));
        if (c == Inactive) r->gameObject()->SetActive(false);
        if (c == Disabled) r->SetEnabled(false);
        if (c == AlphaZero) r->material().baseColor.a = 0.f;
        Frame();
        Draw();
        EXPECT_EQ(Reddish(kW / 2, kH / 2), c == Visible);
        if (c != Visible) {
            EXPECT_TRUE(IsSky(kW / 2, kH / 2));
        }
        scene->Destroy(r->gameObject());
        Frame();
    }
}

TEST_F(RendererTest, TheNearerSurfaceWinsWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        const Color red = Color::FromBytes(255, 0, 0), green = Color::FromBytes(0, 255, 0);
        MeshRenderer* a = nearFirst ? Add(PrimitiveType::Box, {0, 0, -2}, glm::vec3(1), red)
                                    : Add(PrimitiveType::Box, {0, 0, 2}, glm::vec3(4), green);
        MeshRenderer* b = nearFirst ? Add(PrimitiveType::Box, {0, 0, 2}, glm::vec3(4), green)
                                    : Add(PrimitiveType::Box, {0, 0, -2}, glm::vec3(1), red);
        Frame();
        Draw();
        EXPECT_TRUE(Reddish(kW / 2, kH / 2));
        scene->Destroy(a->gameObject());
        scene->Destroy(b->gameObject());
        Frame();
    }
}

TEST_F(RendererTest, BackFacesAreCulled) {
    // The camera inside a box sees only the insides of its faces: nothing is drawn.
    Add(PrimitiveType::Box, {0, 0, -10}, glm::vec3(4.f), Color::FromBytes(255, 0, 0));
    Frame();
    Draw();
    EXPECT_TRUE(IsSky(kW / 2, kH / 2));
    EXPECT_TRUE(IsSky(5, 5));
}

TEST_F(RendererTest, TransparentMeshesBlendOverOpaqueOnesBehindThem) {
    // Made first and nearer: drawn after the opaque box all the same, so the box shows through.
    auto* glass = Add(PrimitiveType::Plane, {0, 0, -3}, {3.f, 0.f, 3.f}, {1.f, 1.f, 1.f, 0.5f});
    glass->transform()->SetLocalEulerAngles({-90.f, 0.f, 0.f});  // face the camera
    Add(PrimitiveType::Box, {0, 0, 0}, glm::vec3(1.f), Color::FromBytes(255, 0, 0));
    Frame();
    Draw();
    const Rgba p = At(kW / 2, kH / 2);
    EXPECT_GT(p.r, 230);
    EXPECT_GT(p.g, 90);  // white over red: pink, not red
    EXPECT_LT(p.g, 170);
    EXPECT_NEAR(p.g, p.b, 4);
}

TEST_F(RendererTest, ParticlesDrawAsDiscsFacingTheCamera) {
    auto* fx = scene->CreateObject("Fx");
    auto* e = fx->AddComponent<platform::ParticleEmitter>();
    e->burst = 1;
    e->speed = 0.f;
    e->lifetime = 100.f;
    e->startSize = e->endSize = 2.f;
    e->startColor = e->endColor = Color::FromBytes(255, 0, 0);
    Frame();
    Draw();
    EXPECT_TRUE(Reddish(kW / 2, kH / 2));
    EXPECT_TRUE(IsSky(kW / 2, 2));
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(RendererTest, ASteadySceneUploadsNothingAndDrawsOneShapeInOneCall) {
    for (int i = 0; i < 5; ++i)
        Add(PrimitiveType::Capsule, {static_cast<float>(i) - 2.f, 0, 0}, {0.5f, 1.f, 0.5f},
            Color::FromBytes(0, 0, 255));
    Frame();
    Draw();
    EXPECT_EQ(renderer->stats().meshUploads, 1);  // one shape, five renderers
    EXPECT_EQ(renderer->stats().drawCalls, 2);    // the sky and one instanced draw
    // Each instance at its own place: the middle one and an outer one are both blue.
    for (float x : {0.f, 2.f}) {
        const glm::vec3 s = camera->WorldToScreenPoint({x, 0.f, -0.25f});
        const Rgba p = At(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_GT(p.b, 150) << x;
        EXPECT_LT(p.r, 60) << x;
    }
    Draw();
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    EXPECT_EQ(renderer->stats().textureUploads, 0);
}

// Boxes, cylinders, cones, spheres and planes of any size are one unit mesh each, stretched per
// instance: a row of boxes of different sizes is one upload and one draw, each box at its size.
TEST_F(RendererTest, ShapesOfManySizesShareOneMeshAndEachKeepsItsSize) {
    const Color red = Color::FromBytes(255, 0, 0);
    Add(PrimitiveType::Box, {-1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, red);
    Add(PrimitiveType::Box, {0.f, 0, 0}, {0.6f, 3.f, 0.6f}, red);
    Add(PrimitiveType::Box, {1.2f, 0, 0}, {0.6f, 0.6f, 1.2f}, red);
    Frame();
    Draw();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    EXPECT_EQ(renderer->stats().drawCalls, 2);  // the sky and one instanced draw
    // The tall box reaches 1.4 up; the small one does not reach 0.4 up.
    const glm::vec3 tall = camera->WorldToScreenPoint({0.f, 1.4f, -0.3f});
    EXPECT_TRUE(Reddish(static_cast<int>(tall.x), static_cast<int>(tall.y)));
    const glm::vec3 small = camera->WorldToScreenPoint({-1.2f, 0.4f, -0.25f});
    EXPECT_TRUE(IsSky(static_cast<int>(small.x), static_cast<int>(small.y)));
    const glm::vec3 smallCentre = camera->WorldToScreenPoint({-1.2f, 0.f, -0.25f});
    EXPECT_TRUE(Reddish(static_cast<int>(smallCentre.x), static_cast<int>(smallCentre.y)));
}

// A rounded box asks for 16 steps per rounded edge; it is drawn with a few, still round-cornered.
TEST_F(RendererTest, ARoundedBoxIsDrawnWithAFewStepsPerEdge) {
    auto* r = Add(PrimitiveType::RoundedBox, {0, 0, 0}, glm::vec3(3.f), Color::FromBytes(255, 0, 0));
    r->SetPrimitive({PrimitiveType::RoundedBox, glm::vec3(3.f), 16, 1.f});
    Frame();
    Draw();
    EXPECT_GT(renderer->stats().meshIndices, 0);
    EXPECT_LE(renderer->stats().meshIndices, 2000);  // 16 steps: about 39,000
    EXPECT_TRUE(Reddish(kW / 2, kH / 2));
    // The corner of the box's square outline is cut away by the rounding.
    const glm::vec3 corner = camera->WorldToScreenPoint({1.45f, 1.45f, -1.5f});
    EXPECT_TRUE(IsSky(static_cast<int>(corner.x), static_cast<int>(corner.y)));
}

TEST_F(RendererTest, MeshesOutOfThePictureAreNotDrawnButOnesPartlyInItAre) {
    const Color red = Color::FromBytes(255, 0, 0);
    auto* away = Add(PrimitiveType::Sphere, {40.f, 0, 0}, glm::vec3(1.f), red);
    auto* behind = Add(PrimitiveType::Sphere, {0, 0, -30.f}, glm::vec3(1.f), red);
    Frame();
    Draw();
    EXPECT_EQ(renderer->stats().meshIndices, 0);
    EXPECT_EQ(renderer->stats().drawCalls, 1);  // the sky
    scene->Destroy(away->gameObject());
    scene->Destroy(behind->gameObject());
    // A long bar whose middle lies outside the picture, one end inside it.
    const platform::Ray ray = camera->ScreenPointToRay({0.f, kH / 2.f});
    const float edgeX = ray.origin.x - ray.direction.x * ray.origin.z / ray.direction.z;
    const float inward = edgeX < 0.f ? 1.f : -1.f;
    Add(PrimitiveType::Box, {edgeX - inward * 2.f, 0, 0}, {5.f, 0.5f, 0.5f}, red);
    Frame();
    Draw();
    EXPECT_TRUE(Reddish(1, kH / 2));
}

TEST_F(RendererTest, AMissingTextureIsLoggedOnceAndTheMeshDrawsInItsColour) {
    auto* r = Add(PrimitiveType::Box, {0, 0, 0}, glm::vec3(1), Color::FromBytes(255, 0, 0));
    r->material().texture = "Atlas/UI/no_such_sprite";
    Frame();
    Draw();
    Draw();
    int errors = 0;
    for (const auto& l : platform::Log::Captured())
        errors += l.text.find("Atlas/UI/no_such_sprite") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Reddish(kW / 2, kH / 2));
}
#endif
