#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "AllocCounter.h"
#include "app/GameHost.h"
#include "app/Simulator.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "shell/Launch.h"
#include "shell/Singleton.h"
#include "shell/TimeMgr.h"

namespace {

// A booted game on a memory store, the shipped content, a fake clock.
struct World {
    std::unique_ptr<game::GameHost> host;
    World() {
        game::ResetAllSingletons();
        platform::Log::SetStderr(false);
        platform::KeyValueStore::Install(nullptr);
        game::HostOptions o;
        o.headless = true;
        o.memoryStore = true;
        o.clock = 1'767'225'600.0;
        host = std::make_unique<game::GameHost>(o);
        host->RunUntilStarted();
    }
    ~World() {
        host.reset();
        game::ResetAllSingletons();
        platform::Log::SetStderr(true);
    }
    // Every floor of the current world at the top level, conveyors filled.
    void BuildFull() {
        auto& mgr = game::FactoryMgr::Instance();
        for (const auto& [id, factory] : mgr.FactoryDic()) {
            if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
            for (const auto& [floorId, floor] : factory->FloorDic()) {
                floor->State = game::FloorState::Unlock;
                floor->SetLevel(game::FactoryInfo::MAX_FLOOR_LEVEL);
                floor->RefreshData();
            }
            factory->RefreshSecondIncome();
        }
        mgr.RefreshTotalPerSecondIncome();
        host->RunSeconds(30);
    }
};

// One frame of world 100 with every floor at level 25 and the conveyors full.
void BM_FrameFullWorld(benchmark::State& state) {
    World w;
    w.BuildFull();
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

// Start-up: tables loaded, managers initialised, first frame in the main state.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        World w;
        benchmark::DoNotOptimize(game::Launch::Instance().started());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Simulator speed: simulated seconds per wall second (full world 100, 60 frames per second),
// without the interface's layout pass, as the simulator runs.
void BM_SimulatorSpeed(benchmark::State& state) {
    World w;
    w.BuildFull();
    platform::UiLayout::SetPerFrame(false);
    const int frames = 60 * 60;  // one simulated minute a round
    for (auto _ : state) w.host->RunFrames(frames);
    platform::UiLayout::SetPerFrame(true);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorSpeed)->Unit(benchmark::kMillisecond);

}  // namespace
