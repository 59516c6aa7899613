// Arbitrary save values: a kv table of any keys, kinds and values in a memory store, then a
// minute of play on the shipped content (collecting and buying floor levels every ten seconds).
// Traps when the balance (cash, diamonds, a factory's pool) becomes NaN, infinite or negative,
// or start-up does not finish.
//
// Input: one value a line, "KEY<TAB>KIND<TAB>VALUE"; KIND is i (32-bit int, decimal, wraps),
// f (float: any text strtof reads, "nan" and "inf" included) or s (the rest of the line, raw).
// A line that does not fit is skipped. Later lines for a key replace earlier ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzGame.h"
#include "app/GameHost.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Singleton.h"

namespace {
constexpr int kPlaySeconds = 60;
constexpr auto kRule = fuzzgame::Rule::FiniteNotNegative;
using fuzzgame::CheckBalance;

void Fill(platform::KeyValueStore& store, std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos || tab1 + 2 >= line.size() || line[tab1 + 2] != '\t')
            continue;
        const std::string_view key = line.substr(0, tab1);
        const char kind = line[tab1 + 1];
        const std::string value(line.substr(tab1 + 3));
        if (kind == 'i') {
            // Wraps to 32 bits like a row written by another build would.
            store.SetInt(key, static_cast<int32_t>(static_cast<uint32_t>(
                                  std::strtoull(value.c_str(), nullptr, 10))));
        } else if (kind == 'f') {
            store.SetFloat(key, std::strtof(value.c_str(), nullptr));
        } else if (kind == 's') {
            store.SetString(key, value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzgame::Quiet();

    fuzzgame::Reset();
    auto store = std::make_shared<platform::MemoryStore>();
    Fill(*store, std::string_view(reinterpret_cast<const char*>(data), size));
    store->Commit();  // loaded values, as a save file read at start-up
    platform::KeyValueStore::Install(store);
    {
        game::GameHost host(fuzzgame::Options());
        fuzzgame::Start(host);
        for (int s = 1; s <= kPlaySeconds; ++s) {
            host.RunSeconds(1.0);
            CheckBalance(kRule);
            if (s % 10 != 0) continue;
            // The player's part: collect, then buy a level of each built floor it can afford.
            auto& factories = game::FactoryMgr::Instance();
            factories.TotalCollect();
            CheckBalance(kRule);
            if (game::FactoryInfo* factory = factories.GetCurrentFactory())
                for (const auto& [id, floor] : factory->FloorDic())
                    if (floor->State == game::FloorState::Unlock && !floor->IsMax() &&
                        floor->CanUpgrade())
                        floor->TryUpgrade();
            CheckBalance(kRule);
        }
        host.Quit();
        CheckBalance(kRule);
    }
    platform::KeyValueStore::Install(nullptr);
    fuzzgame::Reset();
    return 0;
}
