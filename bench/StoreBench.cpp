/*
 * Measures the SQLite save store on a temporary folder: the slowest of many commits, a commit of
 * ten changed keys, a commit with nothing to write, and the opening of an existing save. Values go
 * in through the setters and Commit writes them out, so where the clock or the allocation scope
 * starts decides whether the setters are part of a figure.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

namespace {
// A save in a fresh temp folder, removed afterwards.
struct TempSave {
    TempSave() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "idle-factory-bench-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) dir = made;
    }
    ~TempSave() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// Frames' commits through several rounds of the WAL (each commit writes a page or two, the WAL
// reaches SqliteStore::CheckpointPages about every 600 commits): the slowest commit shows
// whether a frame ever waits for a checkpoint's disk syncs.
void BM_StoreCommitSlowestOf3000(benchmark::State& state) {
    platform::Log::SetStderr(false);
    // Must stay above the store: locals are destroyed in reverse order, so the store is gone
    // before its folder is removed.
    TempSave temp;
    platform::SqliteStore store(temp.dir);
    if (!store.isOpen()) {
        state.SkipWithError("cannot open the save");
        return;
    }
    const std::string filler(2500, 'f');
    double slowest = 0.0;
    int n = 0;
    for (auto _ : state) {
        slowest = 0.0;
        for (int i = 0; i < 3000; ++i, ++n) {
            // Forty keys are rewritten in turn, and the running number at the end makes each value
            // new: n = 0 and n = 40 both write k0, with different texts, so each commit has a
            // change to store.
            store.SetString("k" + std::to_string(n % 40), filler + std::to_string(n));
            // Taken after SetString, so slowest holds the time of Commit alone, while the
            // benchmark's own time covers the whole loop.
            const auto t0 = std::chrono::steady_clock::now();
            if (!store.Commit()) state.SkipWithError("commit failed");
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            slowest = std::max(slowest, ms);
        }
    }
    state.counters["slowest_commit_ms"] = slowest;
    state.counters["checkpoints_off_frame"] = store.checkpointsDone();
    platform::Log::SetStderr(true);
}
// A single round is fixed because it already holds the 3000 commits; the figure of interest is the
// slowest one, not the average.
BENCHMARK(BM_StoreCommitSlowestOf3000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame's commit with ten changed keys (four ints, three floats, three big-number texts).
void BM_StoreCommitTenKeys(benchmark::State& state) {
    platform::Log::SetStderr(false);
    TempSave temp;
    platform::SqliteStore store(temp.dir);
    if (!store.isOpen()) {
        state.SkipWithError("cannot open the save");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("FLOOR_LEVEL_" + std::to_string(i + 1) + "_1");
    std::vector<std::string> texts;
    // Built ahead so that the timed loop makes no number texts of its own.
    for (int i = 0; i < 64; ++i) texts.push_back(std::to_string(1234567890123LL * (i + 1)));
    int32_t n = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < 4; ++i) store.SetInt(keys[i], n + i);
        for (int i = 4; i < 7; ++i) store.SetFloat(keys[i], static_cast<float>(n) * 0.5f + i);
        // The index moves on with n, so each key gets another text every round: at n = 1 the three
        // keys take texts 8, 9 and 10, at n = 2 texts 9, 10 and 11.
        for (int i = 7; i < 10; ++i) store.SetString(keys[i], texts[(n + i) % texts.size()]);
        // Opened after the setters, so only the allocations of Commit are added up; the measured
        // time still includes the setters.
        bench::AllocScope scope;
        if (!store.Commit()) state.SkipWithError("commit failed");
        allocations += scope.count();
    }
    state.counters["allocs/commit"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    platform::Log::SetStderr(true);
}
BENCHMARK(BM_StoreCommitTenKeys)->Unit(benchmark::kMicrosecond);

// The steady state: a frame without writes.
void BM_StoreCommitNothingPending(benchmark::State& state) {
    platform::Log::SetStderr(false);
    TempSave temp;
    platform::SqliteStore store(temp.dir);
    for (int i = 0; i < 200; ++i) store.SetInt("k" + std::to_string(i), i);
    // Writes out the 200 keys before the loop, so the commits that follow find nothing pending.
    store.Commit();
    bench::AllocScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(store.Commit());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    platform::Log::SetStderr(true);
}
BENCHMARK(BM_StoreCommitNothingPending);

// Start-up: opening a save of 1000 keys (read-only checks, then the writable connection).
void BM_StoreOpen(benchmark::State& state) {
    platform::Log::SetStderr(false);
    TempSave temp;
    {
        platform::SqliteStore store(temp.dir);
        // The remainder picks one type per key: 334 ints, 333 floats and 333 texts, together the
        // 1000 that the size check below expects. The enclosing block closes this store before the
        // loop opens the save again.
        for (int i = 0; i < 1000; ++i) {
            if (i % 3 == 0) store.SetInt("int" + std::to_string(i), i);
            if (i % 3 == 1) store.SetFloat("float" + std::to_string(i), i * 0.5f);
            if (i % 3 == 2) store.SetString("text" + std::to_string(i), std::to_string(i * 1e9));
        }
        store.Commit();
    }
    for (auto _ : state) {
        // Created and destroyed in each round, so closing the store is part of the measured time.
        platform::SqliteStore store(temp.dir);
        if (store.size() != 1000) state.SkipWithError("save not loaded");
    }
    platform::Log::SetStderr(true);
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);
}  // namespace
