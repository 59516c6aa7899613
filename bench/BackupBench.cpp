/*
 * Times two jobs on save data: making a backup of a 1000-key SQLite save, and parsing an exported
 * 200-key text against the key schema. Both fill their store before the timed loop and turn stderr
 * logging off while they measure.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/SaveTransfer.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/SaveBackup.h"
#include "platform/store/SqliteStore.h"

namespace {
struct TempFolder {
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "idle-factory-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's in pattern, so the string must be writable.
        if (const char* made = ::mkdtemp(pattern.data())) dir = made;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// The start's (and each hour's) copy of a save of 1000 keys, the store open as in a running game:
// online backup, read-back check, sync, rename and pruning to five.
void BM_BackupSaveOf1000Keys(benchmark::State& state) {
    platform::Log::SetStderr(false);
    // Declared before the store, so the store is destroyed first and the folder is removed after
    // it.
    TempFolder temp;
    platform::SqliteStore store(temp.dir);
    for (int i = 0; i < 1000; ++i)
        store.SetString("FLOOR_UNLOCK_TIME_" + std::to_string(i),
                        std::to_string(1'700'000'000 + i));
    if (!store.Commit()) {
        state.SkipWithError("cannot write the save");
        return;
    }
    double now = 1'700'000'000.0;
    for (auto _ : state) {
        std::string why;
        // The clock moves on an hour per round, so the first copy is made at 1'700'003'600; an
        // empty result means failure, with the reason in why.
        if (platform::SaveBackup::Make(temp.dir, now += 3600, why).empty())
            state.SkipWithError(why.c_str());
    }
    platform::Log::SetStderr(true);
}
BENCHMARK(BM_BackupSaveOf1000Keys)->Unit(benchmark::kMillisecond);

// Checking an export file of a played game's size (200 keys) against the key table.
void BM_ImportCheck200Keys(benchmark::State& state) {
    platform::Log::SetStderr(false);
    platform::Resources::SetRoot(IF_SOURCE_CONTENT);
    game::LoadSaveTables();
    const game::SaveSchema schema = game::SaveSchema::FromTables();
    platform::MemoryStore store;
    // Ten floors share a second number: floors 1 to 10 get 1, floor 11 gets 2, floor 90 gets 9.
    // Two keys for each of 90 floors and the 20 achievement values below make the 200.
    for (int i = 1; i <= 90; ++i) {
        store.SetInt("FLOOR_LEVEL_" + std::to_string(i) + "_" + std::to_string((i - 1) / 10 + 1),
                     25);
        store.SetString(
            "FLOOR_UNLOCK_TIME_" + std::to_string(i) + "_" + std::to_string((i - 1) / 10 + 1),
            "1700000000");
    }
    for (int i = 1; i <= 20; ++i) store.SetInt("AchievementCurValue_" + std::to_string(i), i);
    // Exported once, before the loop, so only the parse is timed.
    const std::string text = game::ExportSaveText(store, 1);
    for (auto _ : state) {
        platform::SaveBackup::Rows rows;
        std::string why;
        if (!game::ParseSaveText(text, schema, rows, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(rows);
    }
    platform::Log::SetStderr(true);
}
BENCHMARK(BM_ImportCheck200Keys)->Unit(benchmark::kMicrosecond);
}  // namespace
