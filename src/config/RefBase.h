#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/CacheMap.h"
#include "config/TableData.h"
#include "shell/EnumNames.h"
#include "shell/Singleton.h"

namespace game {

// Base of every configuration record. A record reads its row in LoadByLine with the typed
// readers; the row is held in the static lineValue while that one record reads it.
class RefBase {
public:
    virtual ~RefBase() = default;

    // The row being read; nullptr (empty) outside LoadByLine.
    static inline const TableRow* lineValue = nullptr;
    // Optional collector of reader problems (the content check); the readers log either way.
    static inline std::vector<TableIssue>* issueSink = nullptr;

    // Row number used in error messages.
    int line = 0;

    // Name of the column that holds the record's key.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Reads the row; overrides call this first.
    virtual void LoadByLine(const TableRow& _value, int _line);
    // The record class's simple name, for messages ("RefFloor").
    virtual std::string_view RefName() const { return "RefBase"; }

    void ClearData();

    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    // Member name in any letter case, or a decimal number; empty gives the value 0.
    template <class E>
    E GetEnum(std::string_view key) const;

    // Text -> enum as the tables write it: a member name ignoring case, or a decimal number
    // (a number that names no member is accepted unchanged).
    template <class E>
    static bool ParseEnumText(std::string_view text, E& out);

protected:
    // The cell of the column, or nullptr after logging the missing-column message.
    const std::string* Cell(std::string_view key) const;
    void ReportWrongValue(std::string_view key, std::string_view text) const;
    void ReportBadEnum(std::string_view key, std::string_view enumName,
                       std::string_view text) const;
    // A cell the game reads as 0 without a log (the content check reports it).
    void NoteBadNumber(std::string_view key, std::string_view text, std::string_view what) const;
    void NoteUnnamedEnum(std::string_view key, std::string_view enumName,
                         std::string_view text) const;
    void Report(TableIssue::Kind kind, std::string_view column, std::string message) const;
};

namespace detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// "表\"{0}\"：第{1}行第{2}列数据填写错误: {3}"
std::string WrongCellMessage(std::string_view refName, int line, std::string_view key,
                             std::string_view text);
void LogMissingKey(std::string_view className, long long id);
}  // namespace detail

template <class E>
bool RefBase::ParseEnumText(std::string_view text, E& out) {
    for (const auto& entry : EnumEntriesOf(E{})) {
        if (detail::EqualsIgnoreCase(entry.name, text)) {
            out = entry.value;
            return true;
        }
    }
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return false;
    std::underlying_type_t<E> number{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    out = static_cast<E>(number);
    return true;
}

template <class E>
E RefBase::GetEnum(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        ReportBadEnum(key, EnumTypeName<E>(), "");
        return E{};
    }
    if (cell->empty()) return E{};
    E value{};
    if (!ParseEnumText(*cell, value)) {
        ReportBadEnum(key, EnumTypeName<E>(), *cell);
        return E{};
    }
    if (!EnumIsDefined(value)) NoteUnnamedEnum(key, EnumTypeName<E>(), *cell);
    return value;
}

// "floor" for RefFloor: the class name without "Ref", in lower case.
std::string TableNameFromClass(std::string_view className);

template <class T>
std::string TableNameOf() {
    return TableNameFromClass(T::ClassName);
}

// Common part of a record class T: its static cacheMap and GetRef lookup.
// T declares ClassName ("RefFloor") and KeyName (the key column).
template <class T>
class RefTable : public RefBase {
public:
    static inline CacheMap<T> cacheMap;

    // The record with that key; nullptr after logging "error <ClassName> key:<id>".
    static const T* GetRef(int32_t id) {
        if (const T* found = cacheMap.Find(id)) return found;
        detail::LogMissingKey(T::ClassName, id);
        return nullptr;
    }

    std::string GetFirstKeyName() const override { return std::string(T::KeyName); }
    std::string_view RefName() const override { return T::ClassName; }

    // cacheMap is process state: ResetAllSingletons() empties it too (tests start fresh).
    static void RegisterCacheReset();

private:
    static void ResetCache() {
        cacheMap.Clear();
        s_resetRegistered = false;
    }
    static inline bool s_resetRegistered = false;
};

template <class T>
void RefTable<T>::RegisterCacheReset() {
    if (s_resetRegistered) return;
    s_resetRegistered = true;
    detail::RecordSingleton(&ResetCache);
}

}  // namespace game
