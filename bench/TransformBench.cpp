#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <vector>

#include "AllocCounter.h"
#include "platform/scene/Scene.h"

namespace {

using platform::Scene;
using platform::Transform;

// A chain of `depth` objects, each offset, turned and scaled a little from its parent.
std::vector<Transform*> BuildChain(Scene& scene, int depth) {
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
        Transform* t = scene.CreateObject("N", parent)->transform();
        t->SetLocalPosition({1.f, 0.5f, 0.f});
        t->SetLocalEulerAngles({0.f, 3.f, 1.f});
        t->SetLocalScale(glm::vec3(1.01f));
        chain.push_back(t);
        parent = t;
    }
    return chain;
}

// The shape of a built world: 30 floors under one root, each floor with a room, a machine and a
// belt, 7 products on the belt (depth 4, 331 objects).
struct World {
    std::vector<Transform*> all;
    std::vector<Transform*> products;
};
World BuildWorld(Scene& scene) {
    World w;
    std::vector<Transform*>& all = w.all;
    Transform* root = scene.CreateObject("Factory")->transform();
    all.push_back(root);
    for (int f = 0; f < 30; ++f) {
        Transform* floor = scene.CreateObject("Floor", root)->transform();
        floor->SetLocalPosition({0.f, 3.f * static_cast<float>(f), 0.f});
        all.push_back(floor);
        for (const char* part : {"Room", "Machine"}) {
            Transform* t = scene.CreateObject(part, floor)->transform();
            t->SetLocalPosition({-2.f, 0.f, 0.f});
            all.push_back(t);
        }
        Transform* belt = scene.CreateObject("Belt", floor)->transform();
        belt->SetLocalEulerAngles({0.f, 5.f, 0.f});
        all.push_back(belt);
        for (int p = 0; p < 7; ++p) {
            Transform* product = scene.CreateObject("Product", belt)->transform();
            product->SetLocalPosition({0.5f * static_cast<float>(p), 0.2f, 0.f});
            all.push_back(product);
            w.products.push_back(product);
        }
    }
    return w;
}

// Reading the world position of every object of a deep chain, nothing moving.
void BM_WorldPositionDeepChain(benchmark::State& state) {
    Scene scene("Bench");
    std::vector<Transform*> chain = BuildChain(scene, static_cast<int>(state.range(0)));
    bench::AllocScope allocs;
    for (auto _ : state) {
        glm::vec3 sum(0.f);
        for (const Transform* t : chain) sum += t->position();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldPositionDeepChain)->Arg(8)->Arg(32)->Arg(128);

// The root moves every frame, then every object's world position and rotation are read.
void BM_WorldPositionDeepChainRootMoves(benchmark::State& state) {
    Scene scene("Bench");
    std::vector<Transform*> chain = BuildChain(scene, static_cast<int>(state.range(0)));
    float x = 0.f;
    bench::AllocScope allocs;
    for (auto _ : state) {
        chain.front()->SetLocalPosition({x += 0.001f, 0.f, 0.f});
        glm::vec3 sum(0.f);
        glm::vec4 turn(0.f);
        for (const Transform* t : chain) {
            sum += t->position();
            const glm::quat q = t->rotation();
            turn += glm::vec4(q.x, q.y, q.z, q.w);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(turn);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldPositionDeepChainRootMoves)->Arg(32)->Arg(128);

// A frame of a built world: every product moves along its belt, then the world position and
// rotation of all 331 objects are read, as a renderer would.
void BM_WorldFrameProductsMove(benchmark::State& state) {
    Scene scene("Bench");
    const World world = BuildWorld(scene);
    const std::vector<Transform*>& all = world.all;
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (Transform* t : world.products)
            t->SetLocalPosition(t->localPosition() + glm::vec3(0.001f, 0.f, 0.f));
        glm::vec3 sum(0.f);
        glm::vec4 turn(0.f);
        for (const Transform* t : all) {
            sum += t->position();
            const glm::quat q = t->rotation();
            turn += glm::vec4(q.x, q.y, q.z, q.w);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(turn);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_WorldFrameProductsMove);

}  // namespace
