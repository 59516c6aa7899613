#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/CacheMap.h"
#include "config/RefBase.h"
#include "config/TableData.h"
#include "platform/core/Log.h"
#include "shell/LocalAssetMgr.h"
#include "shell/NumberText.h"

namespace game {

// Bounds of a balance table: far beyond the game's own (about 100 rows), low enough that a
// runaway file is an error rather than gigabytes at start-up.
constexpr size_t kMaxTableRows = 10'000;
constexpr size_t kMaxTableColumns = 256;

// Parses the tab-separated balance tables and fills record maps from them.
class D2TableMgr {
public:
    // An absent asset gives an empty table.
    static ParsedTable LoadTable(const TextAsset* tableText, int fieldLine, int contentLine);
    // Line fieldLine names the columns; rows start at line contentLine (the game uses 2 and 3).
    static ParsedTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                       int fieldLine, int contentLine);

    // Reads every row into a record, in file order; a later row with a key already present
    // replaces that record. Logs "LoadTable:<name> end !!! cnt:N". Always true.
    template <class TValue, class TKey>
    static bool LoadByTable(CacheMap<TValue, TKey>& _table, const ParsedTable& table);

    template <class TValue, class TKey>
    static void LoadGenericLineBySelf(CacheMap<TValue, TKey>& _table, const TableRow& _value,
                                      int _line);

    // Key of a row from its key cell (nullptr: the column is missing).
    template <class TKey>
    static TKey MakeKey(const std::string* text);
};

template <class TKey>
TKey D2TableMgr::MakeKey(const std::string* text) {
    if constexpr (std::is_same_v<TKey, int32_t>) {
        if (!text) return 0;
        return NumberText::ParseInt32(*text).value_or(0);
    } else if constexpr (std::is_same_v<TKey, std::string>) {
        return text ? *text : std::string();
    } else if constexpr (std::is_enum_v<TKey>) {
        TKey key{};
        if (!text || !RefBase::ParseEnumText(*text, key)) return TKey{};
        return key;
    } else {
        return TKey{};
    }
}

template <class TValue, class TKey>
void D2TableMgr::LoadGenericLineBySelf(CacheMap<TValue, TKey>& _table, const TableRow& _value,
                                       int _line) {
    auto record = std::make_unique<TValue>();
    TKey key = MakeKey<TKey>(_value.Find(record->GetFirstKeyName()));
    record->LoadByLine(_value, _line);
    record->ClearData();
    _table.Set(key, std::move(record));
}

template <class TValue, class TKey>
bool D2TableMgr::LoadByTable(CacheMap<TValue, TKey>& _table, const ParsedTable& table) {
    if constexpr (std::is_same_v<TKey, int32_t>) {
        if (&_table == &TValue::cacheMap) TValue::RegisterCacheReset();
    }
    int line = 3;
    for (const auto& entry : table) LoadGenericLineBySelf(_table, entry.row, line++);
    platform::Log::Info(
        fmt::format("LoadTable:<{0}> end !!! cnt:{1}", TableNameOf<TValue>(), _table.size()));
    return true;
}

}  // namespace game
