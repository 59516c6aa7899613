#if IF_HAVE_GL
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocCounter.h"
#include "BenchWorld.h"
#include "platform/core/Screen.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kW = 1080;
constexpr int kH = 1920;

// The headless host's drawing: a surfaceless context and a 1080x1920 off-screen picture.
struct Drawing {
    std::unique_ptr<platform::gl::OffscreenContext> context;
    std::unique_ptr<platform::gl::Renderer> renderer;
    std::unique_ptr<platform::gl::RenderTarget> target;
    std::string error;
    Drawing() {
        platform::Screen::SetSize(kW, kH);
        context = platform::gl::OffscreenContext::Create(error);
        if (context) renderer = platform::gl::Renderer::Create(error);
        if (renderer) target = platform::gl::RenderTarget::Create(kW, kH, error);
    }
    bool ok() const { return target != nullptr; }
    // One frame: draw and wait until the picture is finished.
    void Frame(const platform::Scene& scene) {
        target->Bind();
        renderer->Draw(scene, {0, 0, kW, kH});
        glFinish();
    }
};

void Report(benchmark::State& state, const Drawing& d, uint64_t allocs, int uploads) {
    state.counters["draw_calls"] = d.renderer->stats().drawCalls;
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
    bench::AllocScope scope;
    for (auto _ : state) {
        d.Frame(w.host->scene());
        uploads += d.renderer->stats().textureUploads;
    }
    Report(state, d, scope.count(), uploads);
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond);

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
    const PrimitiveType kinds[10] = {PrimitiveType::RoundedBox, PrimitiveType::Box,
                                     PrimitiveType::Box,        PrimitiveType::Sphere,
                                     PrimitiveType::Capsule,    PrimitiveType::Cone,
                                     PrimitiveType::Cylinder,   PrimitiveType::Cylinder,
                                     PrimitiveType::Sphere,     PrimitiveType::Plane};
    for (int floor = 0; floor < 30; ++floor)
        for (int part = 0; part < 10; ++part) {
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

}  // namespace
#endif
