#pragma once

#include "engine/ui/models/ModelBase.h"
#include "engine/ui/models/ModelTreeItem.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace F2 {

// The general tree model: every operation is delegated to the node an index points to (the root for the
// invalid index), wrapped in the base's notifications. It does not sort; a sort-filter proxy does.
//
// Indexes carry a plain pointer to their node. The model answers only for nodes it handed out that are
// still alive and still in its tree, so an index kept past its node's removal reads nothing.
class ModelItemsTree : public ModelBase {
public:
    ModelItemsTree();

    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelValue data(const ModelIndex& index, std::string_view role) const override;
    ModelIndex parent(const ModelIndex& index) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    // Emits data changed even when the value is unchanged.
    bool setData(const ModelIndex& index, const ModelValue& value, std::string_view role) override;
    bool insertRows(int row, int count, const ModelIndex& parent = ModelIndex()) override;
    bool removeRows(int row, int count, const ModelIndex& parent = ModelIndex()) override;
    bool insertColumns(int column, int count, const ModelIndex& parent = ModelIndex()) override;
    bool removeColumns(int column, int count, const ModelIndex& parent = ModelIndex()) override;
    // A move the destination cannot take in its shape is refused before anything changes; moved nodes
    // take their new parent.
    bool moveRows(const ModelIndex& sourceParent, int sourceRow, int count,
                  const ModelIndex& destinationParent, int destinationChild) override;
    bool moveColumns(const ModelIndex& sourceParent, int sourceColumn, int count,
                     const ModelIndex& destinationParent, int destinationChild) override;
    void clear() override;

    // The node of a parent index: the root for the invalid index, null for a foreign or stale one.
    std::shared_ptr<ModelTreeItemBase> itemOf(const ModelIndex& index) const;
    const std::shared_ptr<ModelTreeItem>& rootItem() const { return m_root; }

private:
    ModelIndex indexOf(const std::shared_ptr<ModelTreeItemBase>& node, int row, int column) const;
    bool inTree(const ModelTreeItemBase* node) const;
    // itemOf without taking a share of the node: for answers read from the node at once.
    ModelTreeItemBase* liveItemOf(const ModelIndex& index) const;
    // Takes the removed cells out of the tree and lists their subtrees' nodes.
    static void detach(const ModelTreeItemBase& node, int firstRow, int lastRow, int firstColumn,
                       int lastColumn, std::vector<const void*>& removed);
    // Forgets the entries of the removed nodes that are gone; nodes someone held past their removal go in a
    // sweep of the whole table once it has doubled since the last sweep.
    void forgetReleased(const std::vector<const void*>& removed);

    std::shared_ptr<ModelTreeItem> m_root;
    // The nodes indexes were made for, so that a stale index is recognised without touching freed memory.
    using IssuedMap = std::unordered_map<const void*, std::weak_ptr<ModelTreeItemBase>>;
    using Issued = IssuedMap::value_type;
    mutable IssuedMap m_issued;
    // The entry of the last index made; entries stay in place until erased.
    mutable const Issued* m_lastIssued = nullptr;
    std::size_t m_issuedAfterSweep = 0;
};

} // namespace F2
