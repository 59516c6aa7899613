#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// One content row of a table: column name -> trimmed cell text, in column order.
class TableRow {
public:
    // Replaces the value of a column already present (it keeps its place).
    void Set(std::string column, std::string value);
    // nullptr when the row has no such column.
    const std::string* Find(std::string_view column) const;
    bool Contains(std::string_view column) const { return Find(column) != nullptr; }
    size_t size() const { return m_cells.size(); }
    bool empty() const { return m_cells.empty(); }
    auto begin() const { return m_cells.begin(); }
    auto end() const { return m_cells.end(); }

private:
    std::vector<std::pair<std::string, std::string>> m_cells;
};

// A problem found while reading a table, with the file line it belongs to (0: the whole table).
struct TableIssue {
    enum class Kind { Parse, MissingColumn, BadValue, Note };
    Kind kind = Kind::Parse;
    int line = 0;
    std::string column;
    std::string message;
};

// A parsed table: rows by row name (the untrimmed first cell), in file order.
class ParsedTable {
public:
    struct Entry {
        std::string name;
        TableRow row;
        int fileLine = 0;  // 1-based line of the text the row came from
    };

    std::string name;
    std::vector<std::string> columns;
    int fieldFileLine = 0;
    // Every error the parser logged, with its line.
    std::vector<TableIssue> issues;

    // Adds the row, or replaces the row of the same name in its place; false when it replaced.
    bool Add(std::string rowName, TableRow row, int fileLine);
    const TableRow* Find(std::string_view rowName) const;
    const std::vector<Entry>& rows() const { return m_rows; }
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

private:
    std::vector<Entry> m_rows;
    std::unordered_map<std::string, size_t> m_index;
};

}  // namespace game
