/*
 * Turns the text cells of one table row into typed values for the record classes. LoadByLine
 * points the static lineValue at the row, the readers fetch their text through Cell, and a
 * missing, empty or unreadable cell gives zero, false or an empty string, so loading goes on after
 * a bad cell. Problems go to the log, to issueSink when one is set, or to both. All records share
 * lineValue, so rows must be read one at a time.
 */
#include "config/RefBase.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "shell/NumberText.h"
#include "shell/TextTrim.h"

namespace game {
namespace detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded, whatever the locale; other bytes must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string WrongCellMessage(std::string_view refName, int line, std::string_view key,
                             std::string_view text) {
    return fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", refName, line, key, text);
}

void LogMissingKey(std::string_view className, long long id) {
    platform::Log::Error(fmt::format("error {} key:{}", className, id));
}
}  // namespace detail

std::string TableNameFromClass(std::string_view className) {
    // The first three characters go, whatever they are: RefCEOSkill gives ceoskill, and a name of
    // three characters or fewer gives an empty string.
    std::string name(className.size() > 3 ? className.substr(3) : std::string_view{});
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

void RefBase::LoadByLine(const TableRow& _value, int _line) {
    // Keeps a pointer, not a copy, so the row must outlive the reads that follow.
    lineValue = &_value;
    line = _line;
}

void RefBase::ClearData() {
    lineValue = nullptr;
}

void RefBase::Report(TableIssue::Kind kind, std::string_view column, std::string message) const {
    if (issueSink) issueSink->push_back({kind, line, std::string(column), std::move(message)});
}

const std::string* RefBase::Cell(std::string_view key) const {
    const std::string* cell = lineValue ? lineValue->Find(key) : nullptr;
    if (!cell) {
        platform::Log::Error(detail::WrongCellMessage(RefName(), line, key, ""));
        Report(TableIssue::Kind::MissingColumn, key, fmt::format("column \"{}\" is missing", key));
    }
    return cell;
}

void RefBase::ReportWrongValue(std::string_view key, std::string_view text) const {
    platform::Log::Error(detail::WrongCellMessage(RefName(), line, key, text));
    Report(
        TableIssue::Kind::BadValue, key,
        fmt::format("column \"{}\": \"{}\" is not true or false; the game reads false", key, text));
}

void RefBase::ReportBadEnum(std::string_view key, std::string_view enumName,
                            std::string_view text) const {
    platform::Log::Error(fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值",
                                     key, enumName, text));
    // For a missing column Cell has already reported MissingColumn, so BadValue is added only when
    // the column exists.
    if (lineValue && lineValue->Contains(key))
        Report(TableIssue::Kind::BadValue, key,
               fmt::format("column \"{}\": \"{}\" is not a {} name or number; the game reads 0",
                           key, text, enumName));
}

void RefBase::NoteBadNumber(std::string_view key, std::string_view text,
                            std::string_view what) const {
    // Tested here as well as in Report so that no text is formatted when nobody collects issues.
    if (issueSink)
        Report(TableIssue::Kind::BadValue, key,
               fmt::format("column \"{}\": \"{}\" is not {}; the game reads 0", key, text, what));
}

void RefBase::NoteUnnamedEnum(std::string_view key, std::string_view enumName,
                              std::string_view text) const {
    if (issueSink)
        Report(TableIssue::Kind::Note, key,
               fmt::format("column \"{}\": {} has no member numbered {}", key, enumName, text));
}

int32_t RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    // An empty cell is a normal 0 and is not noted; only text that fails to parse reaches
    // NoteBadNumber.
    if (!cell || cell->empty()) return 0;
    if (auto v = NumberText::ParseInt32(*cell)) return *v;
    NoteBadNumber(key, *cell, "a whole number");
    return 0;
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return 0.f;
    if (auto v = NumberText::ParseFloat(*cell)) return *v;
    NoteBadNumber(key, *cell, "a number");
    return 0.f;
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return false;
    // White space around the word is dropped first, so " True " reads as true, while "yes" is
    // reported and reads as false.
    std::string_view text = TrimWhite(*cell);
    if (detail::EqualsIgnoreCase(text, "true")) return true;
    if (detail::EqualsIgnoreCase(text, "false")) return false;
    ReportWrongValue(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? *cell : std::string();
}

}  // namespace game
