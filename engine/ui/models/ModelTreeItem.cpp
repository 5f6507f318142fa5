#include "engine/ui/models/ModelTreeItem.h"

namespace F2 {

std::shared_ptr<ModelTreeItem> ModelTreeItem::create(const Node& parent) {
    std::shared_ptr<ModelTreeItem> made(new ModelTreeItem());
    made->setParent(parent);
    return made;
}

ModelTreeItem::Row ModelTreeItem::newCells(int count) {
    Row cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells.push_back(create(shared_from_this()));
    return cells;
}

bool ModelTreeItem::insertRows(int row, int count) {
    const int n = rowCount();
    if (row < 0 || row > n || count < 1)
        return false;
    const int c = columnCount();
    std::vector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.push_back(newCells(c));
    m_children.insert(m_children.begin() + row, std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    return true;
}

bool ModelTreeItem::insertColumns(int column, int count) {
    if (m_children.empty() || column < 0 || column > columnCount() || count <= 0)
        return false;
    for (Row& cells : m_children) {
        const int at = std::min<int>(column, static_cast<int>(cells.size()));
        Row made = newCells(count);
        cells.insert(cells.begin() + at, made.begin(), made.end());
    }
    m_columns += count;
    return true;
}

bool ModelTreeItem::removeRows(int row, int count) {
    const int n = rowCount();
    if (row < 0 || row >= n || count < 1 || row + count > n)
        return false;
    m_children.erase(m_children.begin() + row, m_children.begin() + row + count);
    return true;
}

bool ModelTreeItem::removeColumns(int column, int count) {
    const int c = columnCount();
    if (m_children.empty() || column < 0 || column >= c || count <= 0 || column + count > c)
        return false;
    for (Row& cells : m_children)
        cells.erase(cells.begin() + column, cells.begin() + std::min<int>(column + count, cells.size()));
    m_columns -= count;
    return true;
}

bool ModelTreeItem::insertRowsWith(int row, int count, const std::vector<Row>& rows) {
    const int n = rowCount();
    if (row < 0 || row > n || count <= 0 || rows.empty() || static_cast<int>(rows.size()) < count)
        return false;
    const std::size_t cells =
        n == 0 && m_columns == 0 ? rows.front().size() : static_cast<std::size_t>(m_columns);
    for (int k = 0; k < count; ++k) {
        if (rows[k].size() != cells)
            return false;
    }
    m_children.insert(m_children.begin() + row, rows.begin(), rows.begin() + count);
    m_columns = static_cast<int>(cells);
    return true;
}

bool ModelTreeItem::insertColumnsWith(int column, int count, const std::vector<Row>& columns) {
    if (column < 0 || count <= 0 || columns.empty())
        return false;
    if (m_children.empty()) {
        if (column > 0 || m_columns > 0)
            return false;
    } else if (column > columnCount() || columns.size() != m_children.size()) {
        return false;
    }
    for (const Row& cells : columns) {
        if (static_cast<int>(cells.size()) != count)
            return false;
    }
    if (m_children.empty())
        m_children.resize(columns.size());
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Row& cells = m_children[i];
        const int at = std::min<int>(column, static_cast<int>(cells.size()));
        cells.insert(cells.begin() + at, columns[i].begin(), columns[i].end());
    }
    m_columns += count;
    return true;
}

ModelTreeItemBase::Node ModelTreeItem::child(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount())
        return nullptr;
    const Row& cells = m_children[row];
    return column < static_cast<int>(cells.size()) ? cells[column] : nullptr;
}

ModelValue ModelTreeItem::data(std::string_view role) const {
    const auto it = m_values.find(std::string(role));
    return it == m_values.end() ? ModelValue() : it->second;
}

bool ModelTreeItem::setData(const ModelValue& value, std::string_view role) {
    m_values[std::string(role)] = value;
    return true;
}

std::pair<int, int> ModelTreeItem::position() const {
    const auto up = std::dynamic_pointer_cast<ModelTreeItem>(parent());
    if (!up)
        return {0, 0};
    const auto [hintRow, hintColumn] = m_positionHint;
    if (up->child(hintRow, hintColumn).get() == this)
        return m_positionHint;
    for (std::size_t r = 0; r < up->m_children.size(); ++r) {
        const Row& cells = up->m_children[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].get() == this) {
                m_positionHint = {static_cast<int>(r), static_cast<int>(c)};
                return m_positionHint;
            }
        }
    }
    return {0, 0};
}

} // namespace F2
