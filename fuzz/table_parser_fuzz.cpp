// Arbitrary bytes as a balance table: parse, load into record maps, format what parses as a number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/D2TableMgr.h"
#include "config/RefAchievement.h"
#include "config/RefCEO.h"
#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefProduct.h"
#include "config/RefShop.h"
#include "config/RefTipGuide.h"
#include "config/RefUnits.h"
#include "config/RefUpgrade.h"
#include "platform/core/Log.h"
#include "shell/NumberText.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"

namespace {
// Loads the table under the map's default key type, then checks that the walk and the lookup
// agree. Addresses are compared, not contents, so two records walked under one key would trap:
// Find can return only one of them.
template <class T>
void LoadInto(const game::ParsedTable& table) {
    game::CacheMap<T> map;
    game::D2TableMgr::LoadByTable(map, table);
    // Walk in order and look every key up again.
    for (const auto& [key, record] : map)
        if (map.Find(key) != &record) __builtin_trap();
}

// Runs the load with an explicit key type K. No lookup follows, so the load only has to return.
template <class T, class K>
void LoadKeyed(const game::ParsedTable& table) {
    game::CacheMap<T, K> map;
    game::D2TableMgr::LoadByTable(map, table);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // One parsed table goes to every record type, whatever its columns hold, so the loads meet
    // fields that do not fit their record.
    const game::ParsedTable table = game::D2TableMgr::LoadTableByText("fuzz", text, 2, 3);
    LoadInto<game::RefFloor>(table);
    LoadInto<game::RefProduct>(table);
    LoadInto<game::RefUnits>(table);
    LoadInto<game::RefMap>(table);
    LoadInto<game::RefCEO>(table);
    LoadInto<game::RefShop>(table);
    LoadInto<game::RefUpgrade>(table);
    LoadInto<game::RefAchievement>(table);
    LoadInto<game::RefTipGuide>(table);
    LoadKeyed<game::RefMap, std::string>(table);
    LoadKeyed<game::RefFloor, game::FactoryType>(table);
    // Static state outlives a load, so the pointer must be null again once all the loads have
    // returned.
    if (game::RefBase::lineValue != nullptr) __builtin_trap();

    // Other field and content lines.
    if (size > 2) {
        const int fieldLine = data[0] % 5;
        const int contentLine = data[1] % 6;
        LoadInto<game::RefTipGuide>(
            game::D2TableMgr::LoadTableByText("fuzz", text.substr(2), fieldLine, contentLine));
    }

    // Number texts: parse and format back.
    const std::string_view firstLine = text.substr(0, std::min<size_t>(text.find('\n'), 64));
    double value = 0;
    game::Util::TryDoubleParse(firstLine, value);
    // The input's size picks the format options: size 10 gives true, 3, false and 2 in the calls
    // below. The results are dropped.
    auto& tools = game::ToolMgr::Instance();
    (void)tools.ACNum(value, size % 2 == 0, 3);
    (void)tools.ACNumToRound(value, static_cast<int>(size % 7));
    (void)tools.GetTimeDesc(static_cast<float>(value), size % 3 == 0);
    (void)game::NumberText::FormatFixed(value, static_cast<int>(size % 4));
    (void)game::NumberText::ParseInt32(firstLine);
    (void)game::ToolMgr::HexToColor(firstLine);
    platform::Log::ClearCaptured();
    return 0;
}
