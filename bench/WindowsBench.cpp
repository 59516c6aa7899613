#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "BenchWorld.h"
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
    World w(3);
    auto& host = w.host;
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
    const auto* window = game::UpgradeWindow::Instance();
    bench::AllocScope scope;
    for (auto _ : state) change();
    state.counters["allocs/change"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = static_cast<double>(window->common->viewList.size());
    state.counters["items"] = static_cast<double>(window->common->infoList.size());
}
BENCHMARK(BM_ResearchWindowCashChange);

}  // namespace
