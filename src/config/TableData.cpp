/*
 * Stores parsed table text in insertion order. A row is a list of cells searched linearly, while a
 * table pairs its row list with a name index holding positions, so both must change together.
 */
#include "config/TableData.h"

namespace game {

void TableRow::Set(std::string column, std::string value) {
    for (auto& cell : m_cells) {
        if (cell.first == column) {
            cell.second = std::move(value);
            return;
        }
    }
    m_cells.emplace_back(std::move(column), std::move(value));
}

const std::string* TableRow::Find(std::string_view column) const {
    for (const auto& cell : m_cells)
        if (cell.first == column) return &cell.second;
    return nullptr;
}

bool ParsedTable::Add(std::string rowName, TableRow row, int fileLine) {
    // Copies the name as the key, so it can still be moved below; the position is used only for a
    // new name.
    auto [it, added] = m_index.try_emplace(rowName, m_rows.size());
    if (added) {
        m_rows.push_back({std::move(rowName), std::move(row), fileLine});
        return true;
    }
    Entry& old = m_rows[it->second];
    old.row = std::move(row);
    old.fileLine = fileLine;
    return false;
}

const TableRow* ParsedTable::Find(std::string_view rowName) const {
    auto it = m_index.find(std::string(rowName));
    return it == m_index.end() ? nullptr : &m_rows[it->second].row;
}

}  // namespace game
