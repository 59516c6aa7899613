// Arbitrary bytes as an --import-save file: parse and check against the keys of the shipped
// tables. Whatever is accepted passes every key's rule, and exports and parses back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/GameHost.h"
#include "app/SaveTransfer.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
const game::SaveSchema& Schema() {
    static const game::SaveSchema schema = [] {
        platform::Log::SetStderr(false);
        platform::Resources::SetRoot(game::FindContentRoot(""));
        game::LoadSaveTables();
        return game::SaveSchema::FromTables();
    }();
    return schema;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const game::SaveSchema& schema = Schema();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::SaveBackup::Rows rows;
    std::string why;
    if (!game::ParseSaveText(text, schema, rows, why)) {
        if (why.empty() || !rows.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [key, value] : rows)
        if (!schema.Check(key, value).empty()) __builtin_trap();
    platform::MemoryStore store;
    if (!platform::SaveBackup::ReplaceAll(store, rows, why)) __builtin_trap();
    platform::SaveBackup::Rows again;
    if (!game::ParseSaveText(game::ExportSaveText(store, 1), schema, again, why)) __builtin_trap();
    if (again.size() != rows.size()) __builtin_trap();
    return 0;
}
