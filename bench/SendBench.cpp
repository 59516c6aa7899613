/*
 * Times one GoldChange message sent to three subscribers and counts the allocations per send.
 * Registering and a first send come before the count, so it shows the steady state.
 */
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "shell/Send.h"

namespace {
struct Subscriber {
    double total = 0;
    // Reads the second value of the payload, so each send of {1.0, 2.0} adds 2 to total.
    void OnGold(game::Payload p) { total += p[1].Get<double>(); }
};

// One GoldChange with three subscribers, once the bus is warm.
void BM_SendThreeSubscribers(benchmark::State& state) {
    Subscriber subs[3];
    for (auto& s : subs)
        game::Send::RegisterMsg(game::SendType::GoldChange,
                                game::BroadcastCallBack::Make<&Subscriber::OnGold>(&s));
    game::Send::SendMsg(game::SendType::GoldChange,
                        {1.0, 2.0});  // warm: the snapshot buffer exists
    bench::AllocScope scope;
    for (auto _ : state) game::Send::SendMsg(game::SendType::GoldChange, {1.0, 2.0});
    state.counters["allocs/send"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(subs[0].total);
    // The callbacks hold addresses of this function's local objects, so they must be unregistered
    // before subs goes out of scope.
    for (auto& s : subs)
        game::Send::UnregisterMsg(game::SendType::GoldChange,
                                  game::BroadcastCallBack::Make<&Subscriber::OnGold>(&s));
}
BENCHMARK(BM_SendThreeSubscribers);
}  // namespace
