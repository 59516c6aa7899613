#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "app/GameHost.h"
#include "economy/CurrencyMgr.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "shell/Singleton.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

namespace {

// The research window open while the cash changes: every change refills the visible rows of
// the common tab (level, cost, bar, buttons), then the layout runs.
void BM_ResearchWindowCashChange(benchmark::State& state) {
    game::ResetAllSingletons();
    platform::Log::SetStderr(false);
    platform::KeyValueStore::Install(nullptr);
    game::HostOptions o;
    o.headless = true;
    o.memoryStore = true;
    o.clock = 1'767'225'600.0;
    o.seed = 3;
    auto host = std::make_unique<game::GameHost>(o);
    host->RunUntilStarted();
    game::WindowMgr::Instance().OpenWindow<game::UpgradeWindow>();
    host->RunSeconds(1);
    auto& currency = game::CurrencyMgr::Instance();
    double cash = 1000.0;
    auto change = [&] {
        cash = cash > 1e12 ? 1000.0 : cash * 1.5;
        currency.SetGold(cash);
        platform::UiLayout::Run();
    };
    for (int i = 0; i < 200; ++i) change();
    const auto* w = game::UpgradeWindow::Instance();
    bench::AllocScope scope;
    for (auto _ : state) change();
    state.counters["allocs/change"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = static_cast<double>(w->common->viewList.size());
    state.counters["items"] = static_cast<double>(w->common->infoList.size());
    host.reset();
    game::ResetAllSingletons();
    platform::Log::SetStderr(true);
}
BENCHMARK(BM_ResearchWindowCashChange);

}  // namespace
