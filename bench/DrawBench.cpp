/*
 * Measures what it costs to draw a frame off screen, and is built only where IF_HAVE_GL is set.
 * The benchmarks share one pattern: boot a World, create a Drawing, run some warm-up frames, then
 * time frames while adding up texture uploads and heap allocations, which Report turns into
 * counters. They differ in the scene: the game's main screen, a full world with a window open, a
 * grid of primitives, and an interface built from JSON. A Drawing that could not be set up ends
 * the benchmark with its error text.
 */
#if IF_HAVE_GL
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "BenchWorld.h"
#include "platform/core/Screen.h"
#include "platform/gl/CanvasLayer.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "shell/Send.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

namespace {

constexpr int kW = 1080;
constexpr int kH = 1920;

// The headless host's drawing: a surfaceless context and an off-screen picture (1080x1920
// unless said otherwise).
struct Drawing {
    int width = kW;
    int height = kH;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // target and the renderer go while the GL context still exists.
    std::unique_ptr<platform::gl::OffscreenContext> context;
    std::unique_ptr<platform::gl::Renderer> renderer;
    std::unique_ptr<platform::gl::RenderTarget> target;
    platform::gl::CanvasLayer canvases;
    std::string error;
    explicit Drawing(int w = kW, int h = kH) : width(w), height(h) {
        platform::Screen::SetSize(width, height);
        context = platform::gl::OffscreenContext::Create(error);
        // Each step runs only if the one before it gave an object. The first failure leaves the
        // later pointers null and its reason in error, which is why ok() needs to look at the
        // target alone.
        if (context) renderer = platform::gl::Renderer::Create(error);
        if (renderer) target = platform::gl::RenderTarget::Create(width, height, error);
        if (renderer) renderer->SetInterface(&canvases);
    }
    bool ok() const { return target != nullptr; }
    // One frame: draw and wait until the picture is finished.
    void Frame(const platform::Scene& scene) {
        target->Bind();
        renderer->Draw(scene, {0, 0, width, height});
        // GL commands may still be queued when Draw returns. Without this wait the timer would
        // measure mostly the submitting of a frame, and unfinished work would spill into the next
        // round.
        glFinish();
    }
};

// The draw call and index counters are the renderer's figures as they stand after the last frame,
// not averages. Uploads and allocations come in as totals of the whole loop, and kAvgIterations
// divides them by the number of rounds: 30 uploads over 120 rounds show as 0.25 per frame.
void Report(benchmark::State& state, const Drawing& d, uint64_t allocs, int uploads) {
    state.counters["draw_calls"] = d.renderer->stats().drawCalls;
    state.counters["mesh_indices"] = static_cast<double>(d.renderer->stats().meshIndices);
    state.counters["texture_uploads/frame"] =
        benchmark::Counter(uploads, benchmark::Counter::kAvgIterations);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// The main screen as the game builds it, drawn each frame beside the game's own frame.
void BM_DrawMainScreen(benchmark::State& state) {
    World w;
    w.BuildFull();
    Drawing d;
    if (!d.ok()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) d.Frame(w.host->scene());  // warm: meshes and textures uploaded
    int uploads = 0;
    // Starts after the warm-up, so the allocations of the first frames stay out of the count.
    bench::AllocScope scope;
    for (auto _ : state) {
        // Only the drawing is timed: the host is not stepped in this loop, so game time stands
        // still between the frames.
        d.Frame(w.host->scene());
        uploads += d.renderer->stats().textureUploads;
    }
    // scope.count() is evaluated before Report runs, so what the counter map itself allocates is
    // not included.
    Report(state, d, scope.count(), uploads);
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond);

// What a player of a full world sees: world 100 with every floor at the top level, its world
// view (floor views, animals, products, earn labels, truck, cars), the main screen and the
// research window open over it; the game's frame and the drawn frame, at the picture's width
// (540: the window's default, 1080: the headless default).
void BM_DrawFullWorldWindow(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    // The multiplication comes first to keep the integer division exact: 540 * 16 / 9 = 960 and
    // 1080 * 16 / 9 = 1920. The Drawing is made before the World here, so the game boots with the
    // screen size already set to this picture.
    Drawing d(width, width * 16 / 9);
    if (!d.ok()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    World w;
    w.BuildFull();
    game::Send::SendMsg(game::SendType::UnlockAllView);
    game::WindowMgr::Instance().OpenWindow(game::UpgradeWindow::WindowName);
    w.host->RunSeconds(60);  // pools fill, the window's animation ends, labels rise
    // The warm-up pairs a game frame with a drawn frame just as the timed loop does, so both
    // halves have run together before anything is counted.
    for (int i = 0; i < 30; ++i) {
        w.host->Frame();
        d.Frame(w.host->scene());
    }
    int uploads = 0;
    int drawCalls = 0;
    uint64_t drawAllocs = 0;
    // Two allocation counts run side by side. This scope spans the game's frame and the drawing,
    // while the before/after difference in the loop covers the drawing alone: a round with 50
    // allocations, 10 of them in d.Frame, adds 50 to one and 10 to the other.
    bench::AllocScope scope;
    for (auto _ : state) {
        // The game steps first, so the picture drawn next shows the state of this same round.
        w.host->Frame();
        const uint64_t before = bench::AllocationCount();
        d.Frame(w.host->scene());
        drawAllocs += bench::AllocationCount() - before;
        uploads += d.renderer->stats().textureUploads;
        // The scene keeps moving, so the number of draw calls can differ between frames; Report
        // shows the last frame's, and this keeps the highest.
        drawCalls = std::max(drawCalls, d.renderer->stats().drawCalls);
    }
    Report(state, d, scope.count(), uploads);
    state.counters["draw_calls_max"] = drawCalls;
    state.counters["draw_allocs/frame"] =
        benchmark::Counter(static_cast<double>(drawAllocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFullWorldWindow)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// A stand-in for a full factory until the views exist: 30 floors of 10 primitives each (room,
// machine, belt, animal parts, products), a sun and a particle burst, under the game's camera.
void BM_DrawThirtyFloors(benchmark::State& state) {
    World w;
    Drawing d;
    if (!d.ok()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    platform::Scene& scene = w.host->scene();
    auto* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({14.f, 20.f, -60.f});
    cam->transform()->SetLocalEulerAngles({15.f, -12.f, 0.f});
    cam->AddComponent<platform::Camera>();
    using platform::PrimitiveType;
    // Indexed by part, so its length must match the inner loop below. Box, sphere and cylinder
    // appear twice, which gives each floor seven different shapes.
    const PrimitiveType kinds[10] = {PrimitiveType::RoundedBox, PrimitiveType::Box,
                                     PrimitiveType::Box,        PrimitiveType::Sphere,
                                     PrimitiveType::Capsule,    PrimitiveType::Cone,
                                     PrimitiveType::Cylinder,   PrimitiveType::Cylinder,
                                     PrimitiveType::Sphere,     PrimitiveType::Plane};
    for (int floor = 0; floor < 30; ++floor)
        for (int part = 0; part < 10; ++part) {
            // Builds a grid of 300 objects: x runs from -6 for part 0 to 9 * 1.2 - 6 = 4.8 for
            // part 9, and y from 0 to 29 * 3.2 = 92.8 for the top floor.
            auto* o = scene.CreateObject("Part");
            o->transform()->SetLocalPosition(
                {static_cast<float>(part) * 1.2f - 6.f, static_cast<float>(floor) * 3.2f, 0.f});
            auto* r = o->AddComponent<platform::MeshRenderer>();
            r->SetPrimitive({kinds[part], {1.f, 1.f, 1.f}, 16, 0.1f});
            r->material().baseColor = platform::Color::FromBytes(0xFF, 0xB4, 0x5C);
        }
    auto* fx = scene.CreateObject("Coins");
    auto* e = fx->AddComponent<platform::ParticleEmitter>();
    e->rate = 60.f;
    e->lifetime = 1.f;
    // The host runs before the first drawn frame, so the new objects and the emitter have been
    // stepped for a while when the count starts.
    w.host->RunFrames(120);
    for (int i = 0; i < 3; ++i) d.Frame(scene);
    int uploads = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        w.host->Frame();
        d.Frame(scene);
        uploads += d.renderer->stats().textureUploads;
    }
    Report(state, d, scope.count(), uploads);
}
BENCHMARK(BM_DrawThirtyFloors)->Unit(benchmark::kMillisecond);

// An interface like a main screen's: a currency bar of two pills with icons and amounts, a
// bottom bar of five round buttons with labels and a badge, a sliced panel with a scroll list
// of twelve rows (icon, text, sliced button), over the sky; the texts change every frame
// between two values, as amounts do.
void BM_DrawInterface(benchmark::State& state) {
    World w;
    Drawing d;
    if (!d.ok()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    std::string rows;
    // The comma goes in front of each row but the first, so the joined text is a valid JSON array
    // body. Rows are 150 high and 160 apart, which leaves gaps of 10; the last one starts at -1760
    // and ends at -1910, just inside the 1920 of the Content object that holds them.
    for (int i = 0; i < 12; ++i)
        rows += std::string(i ? "," : "") + R"({ "name": "Row", "components": [
          { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "size": [880, 150],
            "position": [0, )" +
                std::to_string(-160 * i) + R"(] },
          { "type": "Image", "sprite": "card", "imageType": "Sliced", "border": 24 } ],
          "children": [
            { "name": "Icon", "components": [ { "type": "RectTransform", "anchor": [0, 0.5],
                "position": [80, 0], "size": [110, 110] }, { "type": "Image", "sprite": "coin_02" } ] },
            { "name": "Label", "components": [ { "type": "RectTransform", "anchor": [0, 0.5],
                "pivot": [0, 0.5], "position": [160, 0], "size": [420, 80] },
              { "type": "Text", "text": "Mission )" +
                std::to_string(i) + R"(", "fontSize": 36,
                "color": "#3B2A1A", "alignment": "MiddleLeft" } ] },
            { "name": "Go", "components": [ { "type": "RectTransform", "anchor": [1, 0.5],
                "position": [-130, 0], "size": [220, 110] },
              { "type": "Image", "sprite": "btn_green", "imageType": "Sliced", "border": 40 } ] } ] })";
    std::string buttons;
    // The anchors 0.1, 0.3, 0.5, 0.7 and 0.9 spread the buttons evenly over the width of the bar,
    // each centred on its anchor by the pivot of 0.5.
    for (int i = 0; i < 5; ++i)
        buttons += std::string(i ? "," : "") + R"({ "name": "B", "components": [
          { "type": "RectTransform", "anchor": [)" +
                   std::to_string(0.1 + 0.2 * i) + R"(, 0],
            "pivot": [0.5, 0], "position": [0, 48], "size": [160, 160] },
          { "type": "Image", "sprite": "icon_shop" } ],
          "children": [ { "name": "Badge", "components": [ { "type": "RectTransform",
              "anchor": [1, 1], "size": [48, 48] }, { "type": "Image", "sprite": "badge" } ] },
            { "name": "Label", "components": [ { "type": "RectTransform", "anchor": [0.5, 0],
                "pivot": [0.5, 1], "size": [200, 40] },
              { "type": "Text", "text": "Shop", "fontSize": 28, "bold": true,
                "alignment": "MiddleCenter" } ] } ] })";
    // The rows and buttons are spliced into the children arrays of Content and Bottom. Content is
    // 1920 high in a List of 1000, so the list has more than it can show at once.
    const std::string screen = R"({ "name": "Bench", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Cash", "components": [ { "type": "RectTransform", "anchor": [0, 1],
            "pivot": [0, 1], "position": [24, -88], "size": [480, 120] },
          { "type": "Image", "sprite": "pill", "imageType": "Sliced", "border": 40 } ],
          "children": [ { "name": "Amount", "components": [ { "type": "RectTransform",
              "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-140, 0] },
            { "type": "Text", "text": "12.34K", "fontSize": 56, "bold": true,
              "alignment": "MiddleCenter", "color": "#3B2A1A" } ] } ] },
        { "name": "Panel", "components": [ { "type": "RectTransform", "size": [960, 1200] },
          { "type": "Image", "sprite": "panel", "imageType": "Sliced", "border": 40 } ],
          "children": [ { "name": "List", "components": [ { "type": "RectTransform",
              "size": [880, 1000] }, { "type": "ScrollRect" } ],
            "children": [ { "name": "Content", "components": [ { "type": "RectTransform",
                "anchor": [0, 1], "pivot": [0, 1], "size": [880, 1920] } ],
              "children": [ )" +
                               rows + R"( ] } ] } ] },
        { "name": "Bottom", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 220] } ],
          "children": [ )" + buttons +
                               R"( ] } ] })";
    auto t = platform::Template::Parse(screen, "bench", "Bench");
    // A failed parse also leaves root null, so the single check below covers both parsing and
    // instantiating.
    platform::SceneObject* root = t ? t->Instantiate(nullptr) : nullptr;
    if (!root) {
        state.SkipWithError("the interface template does not build");
        return;
    }
    // The path follows the object names in the JSON above; renaming Cash or Amount there means
    // changing it here too.
    auto* amount =
        root->transform()->Find("Cash/Amount")->gameObject()->GetComponent<platform::Text>();
    w.host->RunFrames(3);
    // Three rounds set 12.34K, 12.35K and 12.34K, so both texts have been laid out and drawn
    // before the count starts.
    for (int i = 0; i < 3; ++i) {
        amount->SetText(i % 2 ? "12.35K" : "12.34K");
        w.host->Frame();
        d.Frame(w.host->scene());
    }
    int uploads = 0;
    int frame = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        // The first timed frame has frame = 1 and sets 12.35K, which differs from the last warm-up
        // text. From there the text changes on each frame, so no round can reuse the one before it
        // unchanged.
        amount->SetText(++frame % 2 ? "12.35K" : "12.34K");
        w.host->Frame();
        d.Frame(w.host->scene());
        uploads += d.renderer->stats().textureUploads;
    }
    Report(state, d, scope.count(), uploads);
}
BENCHMARK(BM_DrawInterface)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
