/*
 * Parses tab-separated text into a ParsedTable, where one line names the columns and later lines
 * become rows with a value for each column. LoadTable unpacks an asset for LoadTableByText, which
 * splits the text into lines and then each line into cells. Problems are not thrown: each is
 * logged and added to the table's issues, and parsing then either goes on or stops and returns
 * what it has so far. A caller must look at the issues to tell a complete table from a cut one.
 */
#include "config/D2TableMgr.h"

#include <vector>

#include "shell/TextTrim.h"

namespace game {
namespace {
// Returns views into the given text, which must outlive them. With keepEmpty, "a", tab, tab, "b"
// gives three pieces and an empty text gives one empty piece; without it they give two and none.
std::vector<std::string_view> Split(std::string_view text, char sep, bool keepEmpty) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        std::string_view piece =
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (keepEmpty || !piece.empty()) pieces.push_back(piece);
        // The end is tested after the push, so the piece behind the last separator is kept.
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

// Logs the game's message and keeps a plain description for the content check.
void Issue(ParsedTable& table, int line, const std::string& logText, std::string description) {
    platform::Log::Error(logText);
    table.issues.push_back({TableIssue::Kind::Parse, line, {}, std::move(description)});
}
}  // namespace

ParsedTable D2TableMgr::LoadTable(const TextAsset* tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                        int fieldLine, int contentLine) {
    ParsedTable table;
    table.name = std::string(tableName);
    // Left in place, the mark would become part of the first cell of the first line.
    if (tableText.starts_with("\xEF\xBB\xBF")) tableText.remove_prefix(3);  // UTF-8 byte order mark
    // An editor's "Unicode" text: every other byte is 0, nothing in it would read as a column.
    if (tableText.starts_with("\xFF\xFE") || tableText.starts_with("\xFE\xFF")) {
        Issue(table, 1,
              fmt::format("ParseTable name:{0} is UTF-16 text (byte order mark {1}); save it as "
                          "UTF-8",
                          tableName, tableText[0] == '\xFF' ? "FF FE" : "FE FF"),
              "saved as UTF-16 (it starts with a UTF-16 byte order mark); the tables are read as "
              "UTF-8, so save it as UTF-8");
        return table;
    }

    // Empty lines are dropped before numbering, so n counts the remaining lines: in "a", empty,
    // "b", the line "b" is number 2.
    const std::vector<std::string_view> lines = Split(tableText, '\n', false);
    bool haveColumns = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::string_view text = lines[i];
        // A line of white space alone is skipped here but has already taken its number, unlike an
        // empty one.
        if (TrimWhite(text).empty()) continue;
        if (n == fieldLine) {
            const auto pieces = Split(text, '\t', true);
            if (pieces.empty()) {
                Issue(table, n, fmt::format("ParseTable fieldCnt <= 0, name:{0}", tableName),
                      "the field line has no columns");
                return table;
            }
            if (pieces.size() > kMaxTableColumns) {
                Issue(table, n,
                      fmt::format("ParseTable name:{0} has {1} columns; a table has at most {2}",
                                  tableName, pieces.size(), kMaxTableColumns),
                      fmt::format("the field line has {} columns; a table has at most {}; the "
                                  "table is not read",
                                  pieces.size(), kMaxTableColumns));
                return table;
            }
            table.columns.clear();
            for (std::string_view piece : pieces) table.columns.emplace_back(TrimWhite(piece));
            table.fieldFileLine = n;
            haveColumns = true;
        } else if (n >= contentLine) {
            if (!haveColumns) {
                Issue(table, n,
                      fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine,
                                  tableName),
                      fmt::format("row before the field line (line {0} must name the columns); the "
                                  "rest of the "
                                  "table is not read",
                                  fieldLine));
                return table;
            }
            // Empty cells are kept because a value belongs to its column by position; dropping one
            // would shift the rest to the left.
            const auto cells = Split(text, '\t', true);
            // The comparison with the column count lets a table of one column have rows without a
            // tab.
            if (cells.size() <= 1 && cells.size() < table.columns.size()) {
                Issue(table, n, fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, n),
                      "row with a single cell (no tab); it is skipped");
                continue;
            }
            // Tested before the row is added, so a table holding exactly the maximum is accepted
            // and the next row ends the parse. The rows already read stay in the result.
            if (table.size() >= kMaxTableRows) {
                Issue(table, n,
                      fmt::format("ParseTable name:{0} has more than {1} rows; the rest is not read",
                                  tableName, kMaxTableRows),
                      fmt::format("more than {} rows; a table has at most {}; the rows from here "
                                  "on are not read",
                                  kMaxTableRows, kMaxTableRows));
                return table;
            }
            TableRow row;
            // The loop follows the columns, not the cells. With three columns, a row of "7" and
            // "x" gets an empty third value, while a fourth cell would be ignored.
            for (size_t c = 0; c < table.columns.size(); ++c)
                row.Set(table.columns[c],
                        c < cells.size() ? std::string(TrimWhite(cells[c])) : std::string());
            // The name is the first cell as written, without the trimming its stored value gets.
            // Split with keepEmpty returns at least one piece, so front() is valid.
            std::string rowName(cells.front());
            if (!table.Add(rowName, std::move(row), n)) {
                // Two rows with the same name cannot both be kept: the later one wins.
                const std::string text = fmt::format(
                    "ParseTable same row name:{0}, name:{1}, line:{2} (the later row is kept)",
                    rowName, tableName, n);
                Issue(table, n, text,
                      fmt::format("row name \"{}\" appears twice; the later row is kept", rowName));
            }
        }
    }
    return table;
}

}  // namespace game
