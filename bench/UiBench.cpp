#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "BenchWorld.h"
#include "app/GameHost.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "shell/Singleton.h"
#include "ui/MainWindow.h"
#include "ui/TopDataWindow.h"

namespace {

// The main screen's share of a frame: pointer events, the main window's step (flyer and top
// panel with its timer column), the tween manager and the interface layout, without drawing.
// The game runs until the panels are revealed, a flyer drifts and both timer rows count down.
void BM_FrameMainScreen(benchmark::State& state) {
    World w(3);
    auto& host = w.host;
    w.BuildAt(10);
    game::Send::SendMsg(game::SendType::FloorUnlock);
    host->RunSeconds(8);  // a flyer is out
    game::MainWindow* main = game::MainWindow::Instance();
    const float dt = host->dt();
    auto frame = [&] {
        platform::EventSystem::Process();
        main->Update();
        platform::Tweens::Step(dt, dt);
        platform::UiLayout::Run();
    };
    for (int i = 0; i < 600; ++i) frame();  // ten seconds: every path and timer warmed
    size_t elements = 0;
    for (platform::Canvas* c : platform::Canvas::RootCanvases()) elements += c->drawList().size();
    bench::AllocScope scope;
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["tweens"] = static_cast<double>(platform::Tweens::activeCount());
}
BENCHMARK(BM_FrameMainScreen);

}  // namespace
