#pragma once

#include "engine/ui/models/ModelItemsTree.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace F2::test {

// A tree model whose header data the test sets per (column, role); every change is announced.
class HeaderTreeModel : public ModelItemsTree {
public:
    ModelValue headerData(int section, std::string_view role) const override {
        const auto found = m_header.find({section, std::string(role)});
        return found == m_header.end() ? ModelValue() : found->second;
    }
    void setHeader(int section, const std::string& role, ModelValue value) {
        m_header[{section, role}] = std::move(value);
        headerDataChanged.emit(section, section);
    }
    // Rows of `columns` cells under the parent, each cell's "display" the row's label and column.
    void addRows(const ModelIndex& parent, int count, int columns, const std::string& label) {
        const int first = rowCount(parent);
        insertRows(first, count, parent);
        if (columnCount(parent) < columns)
            insertColumns(columnCount(parent), columns - columnCount(parent), parent);
        for (int r = first; r < first + count; ++r) {
            for (int c = 0; c < columns; ++c) {
                const std::string text = label + std::to_string(r) + "." + std::to_string(c);
                setData(index(r, c, parent), ModelValue(std::string(text)), "display");
            }
        }
    }
    // `top` rows, each with `middle` children, each of them with `leaves` children: three levels.
    void fillThreeLevels(int top, int middle, int leaves, int columns) {
        addRows(ModelIndex(), top, columns, "r");
        for (int r = 0; r < top; ++r) {
            const ModelIndex a = index(r, 0);
            addRows(a, middle, columns, "r" + std::to_string(r) + "/");
            for (int m = 0; m < middle; ++m)
                addRows(index(m, 0, a), leaves, columns,
                        "r" + std::to_string(r) + "/" + std::to_string(m) + "/");
        }
    }

private:
    std::map<std::pair<int, std::string>, ModelValue> m_header;
};

} // namespace F2::test
