#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "AllocCounter.h"
#include "BenchWorld.h"
#include "app/GameHost.h"
#include "app/Simulator.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Launch.h"
#include "shell/Send.h"
#include "shell/Singleton.h"
#include "shell/TimeMgr.h"
#include "view/FactoryViewMgr.h"

namespace {

// One frame of world 100 with every floor at level 25 and the conveyors full: the model and the
// interface, with the world view switched off (see BM_FrameFullWorldViews for it).
void BM_FrameFullWorld(benchmark::State& state) {
    World w;
    w.BuildFull();
    game::FactoryViewMgr& views = game::FactoryViewMgr::Instance();
    views.Clear();
    if (views.currentFactoryView) views.currentFactoryView->ClearData();
    views.currentFactoryView = nullptr;
    size_t products = 0;
    for (const auto& [id, f] : game::FactoryMgr::Instance().FactoryDic())
        for (const auto& [floorId, floor] : f->FloorDic())
            products += floor->ProductInfoList().size();
    // Frames between two counted play minutes (the minute's log line, analytics event and mission
    // progress allocate once a minute).
    while (game::TimeMgr::Instance().countTime > 1.f) w.host->Frame();
    uint64_t between = 0;
    {
        bench::AllocScope quiet;
        for (int i = 0; i < 3000; ++i) w.host->Frame();
        between = quiet.count();
    }
    bench::AllocScope scope;
    for (auto _ : state) w.host->Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    state.counters["allocs/minute"] = benchmark::Counter(
        static_cast<double>(scope.count()) * 3600.0, benchmark::Counter::kAvgIterations);
    state.counters["allocs_3000_quiet_frames"] = static_cast<double>(between);
    state.counters["products"] = static_cast<double>(products);
}
BENCHMARK(BM_FrameFullWorld);

// The same frame with the world view of the factory on screen: its ten floor views (animals,
// products on the belts, packed boxes, earn labels), the truck and conveyor loop, the cars and
// the camera. No drawing. `worlds` full worlds are played through, each entered by its portal,
// so the views of the earlier worlds stay built (pooled) beside the one on screen.
void FrameFullWorldViews(benchmark::State& state, int worlds) {
    World w;
    w.BuildFull();
    for (int i = 1; i < worlds; ++i) {
        game::Send::SendMsg(game::SendType::UnlockAllView);
        w.host->RunSeconds(10);
        game::FactoryMgr::Instance().EnterNextWorld();
        w.BuildFull();
    }
    state.counters["world"] = game::FactoryMgr::Instance().CurWorldID();
    game::Send::SendMsg(game::SendType::UnlockAllView);
    // Warm up: pools fill, the truck makes its rounds, cars come and go.
    w.host->RunSeconds(180);
    while (game::TimeMgr::Instance().countTime > 1.f) w.host->Frame();
    uint64_t between = 0;
    {
        bench::AllocScope quiet;
        for (int i = 0; i < 3000; ++i) w.host->Frame();
        between = quiet.count();
    }
    size_t floorViews = 0, inFlight = 0;
    if (game::FactoryView* v = game::FactoryViewMgr::Instance().current()) {
        floorViews = v->floorViews().size();
        for (const auto& [id, f] : v->floorViews()) inFlight += f->ProductsInFlight();
    }
    const size_t objects = w.host->scene().objectCount();
    bench::AllocScope scope;
    for (auto _ : state) w.host->Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    state.counters["allocs_3000_quiet_frames"] = static_cast<double>(between);
    state.counters["floor_views"] = static_cast<double>(floorViews);
    state.counters["products_drawn"] = static_cast<double>(inFlight);
    state.counters["scene_objects"] = static_cast<double>(objects);
    state.counters["update_list"] = static_cast<double>(w.host->scene().updateListSize());
}
void BM_FrameFullWorldViews(benchmark::State& state) {
    FrameFullWorldViews(state, 1);
}
BENCHMARK(BM_FrameFullWorldViews);
// World 102 after two portals: its frame should cost what world 100's does.
void BM_FrameFullWorld102Views(benchmark::State& state) {
    FrameFullWorldViews(state, 3);
}
BENCHMARK(BM_FrameFullWorld102Views);

// Start-up: tables loaded, managers initialised, first frame in the main state.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        World w;
        benchmark::DoNotOptimize(game::Launch::Instance().started());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Simulator speed: simulated seconds per wall second (full world 100, 60 frames per second),
// without the world view and the interface's per-frame layout, as the simulator runs.
void BM_SimulatorSpeed(benchmark::State& state) {
    World w(std::nullopt, false);
    w.BuildFull();
    const int frames = 60 * 60;  // one simulated minute a round
    for (auto _ : state) w.host->RunFrames(frames);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["scene_objects"] = static_cast<double>(w.host->scene().objectCount());
}
BENCHMARK(BM_SimulatorSpeed)->Unit(benchmark::kMillisecond);

}  // namespace
