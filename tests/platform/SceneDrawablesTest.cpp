/*
 * Checks the parts of a scene that get drawn: primitive meshes, camera projection and selection,
 * templates that attach drawable components, and particles. The first two tests call
 * BuildPrimitive alone and need no scene. The others share a fixture that registers the component
 * types before a template names them and sets a 1080 by 1920 screen, on which the pixel values in
 * the camera tests rest. Results that depend on Start or Update, such as an emitter's burst, are
 * read only after a Frame() call.
 */
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "platform/core/Screen.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/SceneComponents.h"
#include "platform/scene/Template.h"

using platform::BuildPrimitive;
using platform::Camera;
using platform::MeshRenderer;
using platform::PrimitiveDesc;
using platform::PrimitiveType;

namespace {
// Compares each component separately, so eps bounds the error per axis and not the distance
// between the points. A NaN in either vector makes the result false.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
}  // namespace

// Every primitive fills exactly its size, and every face turns its front (counter-clockwise,
// normal) away from the centre: the renderer culls back faces, so an inward face would vanish.
TEST(PrimitiveTest, FillsItsSizeWithOutwardFaces) {
    // Three different extents, so a builder that swapped two axes would miss the bounds below.
    const glm::vec3 size(2.f, 3.f, 1.5f);
    for (PrimitiveType type :
         {PrimitiveType::Box, PrimitiveType::RoundedBox, PrimitiveType::Cylinder,
          PrimitiveType::Cone, PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        SCOPED_TRACE(platform::PrimitiveTypeName(type));
        const platform::Mesh mesh = BuildPrimitive({type, size, 12, 0.3f});
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // The mesh is centred on the origin, so its bounds are minus and plus half the size: x
        // from -1 to 1, y from -1.5 to 1.5, z from -0.75 to 0.75.
        EXPECT_TRUE(Near(mesh.boundsMin(), -size * 0.5f, 0.02f)) << mesh.boundsMin().x;
        EXPECT_TRUE(Near(mesh.boundsMax(), size * 0.5f, 0.02f)) << mesh.boundsMax().x;
        int inward = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 centroid = (a.position + b.position + c.position) / 3.f;
            const glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
            // These solids are convex and centred on the origin, so a triangle's centroid itself
            // points outward and can stand in for the outward direction. The cross product follows
            // the vertex order; its dot product with the centroid is positive for a
            // counter-clockwise front. The second half checks that the stored normal agrees with
            // that order. A triangle with no area has a zero cross product and is counted too,
            // because of the <=.
            if (glm::dot(winding, centroid) <= 0.f || glm::dot(a.normal, winding) <= 0.f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

// A plane is two triangles, hence 6 indices, even when 16 segments are asked for. Clamping is seen
// through index counts: two requests that end at the same segment count give equally long index
// lists.
TEST(PrimitiveTest, PlaneFacesUpAndSegmentsAreClamped) {
    const platform::Mesh plane = BuildPrimitive({PrimitiveType::Plane, {4.f, 0.f, 2.f}, 16, 0.f});
    ASSERT_EQ(plane.indices.size(), 6u);
    for (const auto& v : plane.vertices) EXPECT_TRUE(Near(v.normal, {0, 1, 0}));
    // Too few segments still make a closed solid; too many are capped.
    const auto few = BuildPrimitive({PrimitiveType::Cylinder, glm::vec3(1.f), 1, 0.f});
    // Three sides are the fewest that enclose a volume, so a request for 1 must come out like a
    // request for 3.
    const auto three = BuildPrimitive({PrimitiveType::Cylinder, glm::vec3(1.f), 3, 0.f});
    EXPECT_EQ(few.indices.size(), three.indices.size());
    const auto many = BuildPrimitive({PrimitiveType::Sphere, glm::vec3(1.f), 100000, 0.f});
    const auto capped = BuildPrimitive({PrimitiveType::Sphere, glm::vec3(1.f), 128, 0.f});
    EXPECT_EQ(many.indices.size(), capped.indices.size());
}

// The screen size is static and outlives a test, and one test below changes it. Setting it here
// before each test keeps that change from reaching the next one. The base SetUp runs first.
class SceneDrawablesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        platform::RegisterSceneComponents(platform::ComponentRegistry::Global());
        platform::Screen::SetSize(1080, 1920);
    }
    // Each call adds another object, so several cameras can be live at once and compete for
    // Camera::main(). The angles are in degrees.
    Camera* MakeCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.f)) {
        auto* o = scene->CreateObject("Camera");
        o->transform()->SetLocalPosition(position);
        o->transform()->SetLocalEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(SceneDrawablesTest, CameraProjectsPointsAndCastsRaysThroughThem) {
    // An offset with two turns, so that a matrix built in the wrong order or with a missing term
    // shows up.
    Camera* cam = MakeCamera({1.f, 2.f, -10.f}, {10.f, 20.f, 0.f});
    Frame();
    // The screen centre looks straight along the camera's forward.
    const platform::Ray centre = cam->ScreenPointToRay({540.f, 960.f});
    // A camera looks along its local +Z. The pixel used above, 540 by 960, is half of 1080 by
    // 1920.
    const glm::vec3 forward = cam->transform()->rotation() * glm::vec3(0, 0, 1);
    EXPECT_TRUE(Near(centre.direction, forward));
    // A world point maps to a screen point whose ray passes through it, at its distance.
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 2), glm::vec3(-2, 4, 5)}) {
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        // The z of a screen point is the depth along the camera's forward, not the straight-line
        // distance. For an unturned camera at z = -10, the point (3, 1, 2) has depth 12, though it
        // is about 12.4 away.
        EXPECT_NEAR(s.z, glm::dot(world - cam->transform()->position(), forward), 1e-3f);
        const platform::Ray ray = cam->ScreenPointToRay({s.x, s.y});
        const glm::vec3 toPoint = glm::normalize(world - ray.origin);
        // Measured from the ray's own origin, so the check holds wherever on the line of sight the
        // ray starts.
        EXPECT_TRUE(Near(ray.direction, toPoint, 1e-3f)) << world.x;
    }
    // +X of the world is on the right of the picture, +Y at the top, where screen y is small.
    Camera* straight = MakeCamera({0.f, 0.f, -10.f});
    // The first camera is still enabled, so the tag has to decide which one is main.
    straight->gameObject()->SetTag("MainCamera");
    Frame();
    EXPECT_EQ(Camera::main(), straight);
    EXPECT_GT(straight->WorldToScreenPoint({1, 0, 0}).x, 540.f);
    EXPECT_LT(straight->WorldToScreenPoint({0, 1, 0}).y, 960.f);
    // The point lies 10 units behind the camera: -20 - (-10) = -10. The sign of z is what tells a
    // caller so.
    EXPECT_LT(straight->WorldToScreenPoint({0, 0, -20}).z, 0.f);  // behind
}

// The camera keeps its matrices between calls: after a move, a turn, a new lens and a new screen
// size it projects as a camera made afresh in that state.
TEST_F(SceneDrawablesTest, KeptCameraMatricesFollowPoseLensAndScreen) {
    Camera* cam = MakeCamera({1.f, 2.f, -10.f}, {10.f, 20.f, 0.f});
    // The projection below comes before the changes so that matrices exist for the old state.
    // Without it, the later calls would have nothing stale to replace and the test would prove
    // little.
    const glm::vec3 world(3, 1, 2);
    (void)cam->WorldToScreenPoint(world);
    cam->transform()->SetLocalPosition({-2.f, 5.f, -14.f});
    cam->transform()->SetLocalEulerAngles({25.f, -10.f, 0.f});
    cam->fieldOfView = 45.f;
    platform::Screen::SetSize(540, 1200);
    // No Frame() runs after the changes, so the old camera has to notice them within the
    // projection calls themselves. The fresh camera must repeat every setting changed above, or
    // the two would differ for another reason.
    Camera* fresh = MakeCamera({-2.f, 5.f, -14.f}, {25.f, -10.f, 0.f});
    fresh->fieldOfView = 45.f;
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), fresh->WorldToScreenPoint(world), 1e-3f));
    // Screen to world uses the mapping in the other direction, so it is checked as well as world
    // to screen.
    const platform::Ray a = cam->ScreenPointToRay({100.f, 300.f});
    const platform::Ray b = fresh->ScreenPointToRay({100.f, 300.f});
    EXPECT_TRUE(Near(a.origin, b.origin, 1e-4f));
    EXPECT_TRUE(Near(a.direction, b.direction, 1e-4f));
}

// Neither camera is tagged, so depth alone decides, and -1 wins over 5. Deactivating a camera's
// object takes it out of the choice, and with none left main() is null, which callers must expect.
TEST_F(SceneDrawablesTest, MainCameraIsTheTaggedOneElseTheLowestDepth) {
    Camera* a = MakeCamera({0, 0, 0});
    a->depth = 5;
    Camera* b = MakeCamera({0, 0, 0});
    b->depth = -1;
    // Depth is read when a camera is enabled; set these two again.
    a->SetEnabled(false);
    a->SetEnabled(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneDrawablesTest, TemplatesCarryMeshRenderersLightsCamerasAndEmitters) {
    auto t = platform::Template::Parse(R"({
      "name": "Battery",
      "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "size": [0.4, 0.8, 0.4],
                        "segments": 10, "color": "#F5B83D", "properties": { "emission": 0.5 } } ],
      "children": [
        { "name": "Cap", "components": [ { "type": "MeshRenderer", "mesh": "roundedBox",
                                            "radius": 0.05, "color": [1, 0, 0, 0.5] } ] },
        { "name": "Sun", "components": [ { "type": "DirectionalLight", "intensity": 0.8 } ] },
        { "name": "Eye", "components": [ { "type": "Camera", "fieldOfView": 45 } ] },
        { "name": "Sparks", "components": [ { "type": "ParticleEmitter", "burst": 5,
                                               "startColor": "#FFFFFF80" } ] }
      ]
    })",
                                       "inline", "Battery");
    ASSERT_NE(t, nullptr);
    auto* root = t->Instantiate(nullptr);
    ASSERT_NE(root, nullptr);
    auto* body = root->GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->primitive().type, PrimitiveType::Cylinder);
    EXPECT_TRUE(Near(body->primitive().size, {0.4f, 0.8f, 0.4f}));
    EXPECT_EQ(body->primitive().segments, 10);
    EXPECT_EQ(body->material().baseColor, platform::Color::FromBytes(0xF5, 0xB8, 0x3D));
    // Entries under "properties" are looked up by name in the material.
    EXPECT_FLOAT_EQ(body->material().GetFloat("emission"), 0.5f);
    EXPECT_FALSE(body->material().isTransparent());
    auto* cap = root->transform()->Find("Cap")->gameObject()->GetComponent<MeshRenderer>();
    // Transparency follows the colour's alpha: the cap has 0.5, while the body's six-digit colour
    // gives no alpha and counts as opaque.
    EXPECT_TRUE(cap->material().isTransparent());
    EXPECT_EQ(cap->primitive().type, PrimitiveType::RoundedBox);
    EXPECT_FLOAT_EQ(
        root->transform()->Find("Eye")->gameObject()->GetComponent<Camera>()->fieldOfView, 45.f);
    // The burst is emitted in Start, which waits for the first frame; before this call the emitter
    // holds no particles.
    Frame();
    auto* sparks =
        root->transform()->Find("Sparks")->gameObject()->GetComponent<platform::ParticleEmitter>();
    EXPECT_EQ(sparks->particles().size(), 5u);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(sparks->startColor.a, 128.f / 255.f);
}

// Each case spoils one field: an unknown mesh name, a colour that is not in hex, and a size with
// two numbers instead of three. None of them may stop the template from parsing or its child from
// being created.
TEST_F(SceneDrawablesTest, BadMeshFieldsAreLoggedAndTheRestIsBuilt) {
    for (const char* component : {R"({ "type": "MeshRenderer", "mesh": "teapot" })",
                                  R"({ "type": "MeshRenderer", "color": "orange" })",
                                  R"({ "type": "MeshRenderer", "size": [1, 2] })"}) {
        SCOPED_TRACE(component);
        // Errors captured for an earlier case would otherwise satisfy the check for this one.
        platform::Log::ClearCaptured();
        auto t =
            platform::Template::Parse(std::string(R"({ "name": "Odd", "components": [ )") +
                                          component + R"( ], "children": [ { "name": "Kid" } ] })",
                                      "inline", "Odd");
        ASSERT_NE(t, nullptr);
        auto* root = t->Instantiate(nullptr);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->transform()->Find("Kid"), nullptr);
        bool logged = false;
        // The message has to be an error and has to contain "inline", the source name given to
        // Parse, so that a reader of the log can tell where the bad field is.
        for (const auto& l : platform::Log::Captured())
            logged = logged || (l.level == platform::LogLevel::Error &&
                                l.text.find("inline") != std::string::npos);
        EXPECT_TRUE(logged);
    }
}

TEST_F(SceneDrawablesTest, ParticlesAgeMoveAndDie) {
    auto* o = scene->CreateObject("Fx");
    auto* e = o->AddComponent<platform::ParticleEmitter>();
    // No spread and no steady rate leave a burst of three that all fly the same way, which makes
    // the positions and counts exact.
    e->burst = 3;
    e->lifetime = 0.5f;
    e->speed = 2.f;
    e->spread = 0.f;
    e->rate = 0.f;
    Frame(0.1f);  // Start emits the burst, the first update ages it
    ASSERT_EQ(e->particles().size(), 3u);
    EXPECT_NEAR(e->particles()[0].position.y, 0.2f, 1e-4f);  // straight up along +Y
    // Six frames of 0.1 s make an age of 0.6, past the lifetime of 0.5. Stopping at exactly 0.5
    // would leave the result to float rounding.
    Frames(5, 0.1f);
    EXPECT_TRUE(e->particles().empty());
    e->rate = 10.f;
    e->maxParticles = 4;
    // A rate of 10 over one second asks for 10 particles; maxParticles holds the number at 4.
    Frame(1.f);
    EXPECT_EQ(e->particles().size(), 4u);  // capped
}
