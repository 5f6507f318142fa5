#pragma once

#include "engine/ui/models/ModelTreeItemBase.h"

#include <string>
#include <unordered_map>

namespace F2 {

// The general tree node: rows of child cells and a value per role. Every operation that fails its test
// answers false and changes nothing.
class ModelTreeItem final : public ModelTreeItemBase {
public:
    static std::shared_ptr<ModelTreeItem> create(const Node& parent = nullptr);

    bool insertRowsWith(int row, int count, const std::vector<Row>& rows) override;
    bool insertRows(int row, int count) override;
    bool removeRows(int row, int count) override;
    bool insertColumnsWith(int column, int count, const std::vector<Row>& columns) override;
    bool insertColumns(int column, int count) override;
    bool removeColumns(int column, int count) override;
    Node child(int row, int column) const override;
    int rowCount() const override { return static_cast<int>(m_children.size()); }
    // The width of the grid; it stays when the last row goes, so that the node's columns never change
    // without a notice.
    int columnCount() const override { return m_columns; }
    ModelValue data(std::string_view role) const override;
    bool setData(const ModelValue& value, std::string_view role) override;
    std::pair<int, int> position() const override;

private:
    ModelTreeItem() = default;
    Row newCells(int count);

    std::vector<Row> m_children;
    int m_columns = 0;
    // Where the parent's grid held this node when last asked: checked first, so that asking again after
    // no change costs no scan of the parent's rows.
    mutable std::pair<int, int> m_positionHint{0, 0};
    std::unordered_map<std::string, ModelValue> m_values;
};

inline std::shared_ptr<ModelTreeItem> makeRootItem() {
    return ModelTreeItem::create();
}

} // namespace F2
