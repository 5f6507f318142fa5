#pragma once

#include "engine/text/ModelValue.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace F2 {

// A node of a tree model: a grid of child nodes (rows of cells) and values under role names. A node is a
// shared object; it owns its children and refers to its parent weakly.
class ModelTreeItemBase : public std::enable_shared_from_this<ModelTreeItemBase> {
public:
    using Node = std::shared_ptr<ModelTreeItemBase>;
    using Row = std::vector<Node>;

    virtual ~ModelTreeItemBase() = default;

    virtual bool insertRowsWith(int row, int count, const std::vector<Row>& rows) = 0;
    virtual bool insertRows(int row, int count) = 0;
    virtual bool removeRows(int row, int count) = 0;
    virtual bool insertColumnsWith(int column, int count, const std::vector<Row>& columns) = 0;
    virtual bool insertColumns(int column, int count) = 0;
    virtual bool removeColumns(int column, int count) = 0;
    virtual Node child(int row, int column) const = 0;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual ModelValue data(std::string_view role) const = 0;
    virtual bool setData(const ModelValue& value, std::string_view role) = 0;
    // Row and column of this node in its parent's grid; (0, 0) without a parent that holds it.
    virtual std::pair<int, int> position() const = 0;
    virtual Node parent() const { return m_parent.lock(); }

    void setParent(const Node& parent) {
        m_parent = parent;
        m_parentAddress = parent.get();
    }
    // The parent set by setParent while it lives, without taking a share of it (one thread at a time).
    ModelTreeItemBase* liveParent() const { return m_parent.expired() ? nullptr : m_parentAddress; }

private:
    std::weak_ptr<ModelTreeItemBase> m_parent;
    ModelTreeItemBase* m_parentAddress = nullptr;
};

} // namespace F2
