#include "engine/ui/models/ModelItemsTree.h"

namespace F2 {

ModelItemsTree::ModelItemsTree()
    : m_root(makeRootItem()) {}

bool ModelItemsTree::inTree(const ModelTreeItemBase* node) const {
    for (const ModelTreeItemBase* up = node->liveParent(); up; up = up->liveParent()) {
        if (up == m_root.get())
            return true;
    }
    return false;
}

std::shared_ptr<ModelTreeItemBase> ModelItemsTree::itemOf(const ModelIndex& index) const {
    ModelTreeItemBase* node = liveItemOf(index);
    return node ? node->shared_from_this() : nullptr;
}

ModelTreeItemBase* ModelItemsTree::liveItemOf(const ModelIndex& index) const {
    if (!index.isValid())
        return m_root.get();
    if (index.model() != this || !index.internalPointer())
        return nullptr;
    // Views ask about the node of the index they were just given: the last entry issued answers that
    // without a search.
    const Issued* entry = m_lastIssued;
    if (!entry || entry->first != index.internalPointer()) {
        const auto it = m_issued.find(index.internalPointer());
        if (it == m_issued.end())
            return nullptr;
        entry = &*it;
    }
    // The entry is the node's own while the node lives (indexOf keeps it so), and the model runs on one
    // thread: an unexpired entry is the node at that address.
    if (entry->second.expired())
        return nullptr;
    auto* node = static_cast<ModelTreeItemBase*>(const_cast<void*>(entry->first));
    return inTree(node) ? node : nullptr;
}

ModelIndex ModelItemsTree::indexOf(const std::shared_ptr<ModelTreeItemBase>& node, int row,
                                   int column) const {
    const auto [entry, added] = m_issued.try_emplace(node.get(), node);
    // A freed node's address may be reused by a new node: the entry then follows the new one. Entries are
    // compared by owner, which needs no share of either.
    if (!added && (entry->second.owner_before(node) || node.owner_before(entry->second)))
        entry->second = node;
    m_lastIssued = &*entry;
    return createIndex(row, column, node.get());
}

int ModelItemsTree::rowCount(const ModelIndex& parent) const {
    const ModelTreeItemBase* node = liveItemOf(parent);
    return node ? node->rowCount() : 0;
}

int ModelItemsTree::columnCount(const ModelIndex& parent) const {
    const ModelTreeItemBase* node = liveItemOf(parent);
    return node ? node->columnCount() : 0;
}

ModelIndex ModelItemsTree::index(int row, int column, const ModelIndex& parent) const {
    const ModelTreeItemBase* node = liveItemOf(parent);
    if (!node || row < 0 || row >= node->rowCount() || column >= node->columnCount())
        return ModelIndex();
    const auto cell = node->child(row, column);
    return cell ? indexOf(cell, row, column) : ModelIndex();
}

ModelIndex ModelItemsTree::parent(const ModelIndex& index) const {
    if (!index.isValid())
        return ModelIndex();
    const auto node = itemOf(index);
    if (!node)
        return ModelIndex();
    const auto up = node->parent();
    if (!up || up == m_root)
        return ModelIndex();
    const auto [row, column] = up->position();
    return indexOf(up, row, column);
}

ModelValue ModelItemsTree::data(const ModelIndex& index, std::string_view role) const {
    if (!index.isValid())
        return ModelValue();
    const ModelTreeItemBase* node = liveItemOf(index);
    return node ? node->data(role) : ModelValue();
}

bool ModelItemsTree::setData(const ModelIndex& index, const ModelValue& value, std::string_view role) {
    if (!index.isValid())
        return false;
    const auto node = itemOf(index);
    if (!node || node == m_root)
        return false;
    const bool done = node->setData(value, role);
    emitDataChanged(index, index);
    return done;
}

bool ModelItemsTree::insertRows(int row, int count, const ModelIndex& parent) {
    const auto node = itemOf(parent);
    if (!node || count <= 0 || row < 0 || node->rowCount() < row)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    const bool done = node->insertRows(row, count);
    endInsertRows(parent, row, row + count - 1);
    return done;
}

bool ModelItemsTree::removeRows(int row, int count, const ModelIndex& parent) {
    const auto node = itemOf(parent);
    if (!node || count < 1 || row < 0 || node->rowCount() < row + count)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    std::vector<const void*> removed;
    detach(*node, row, row + count - 1, 0, node->columnCount() - 1, removed);
    const bool done = node->removeRows(row, count);
    endRemoveRows(parent, row, row + count - 1);
    forgetReleased(removed);
    return done;
}

bool ModelItemsTree::insertColumns(int column, int count, const ModelIndex& parent) {
    const auto node = itemOf(parent);
    if (!node || node->rowCount() <= 0 || count <= 0 || column < 0 || node->columnCount() < column)
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    const bool done = node->insertColumns(column, count);
    endInsertColumns(parent, column, column + count - 1);
    return done;
}

bool ModelItemsTree::removeColumns(int column, int count, const ModelIndex& parent) {
    const auto node = itemOf(parent);
    if (!node || node->rowCount() < 1 || count < 1 || column < 0 || node->columnCount() < column + count)
        return false;
    beginRemoveColumns(parent, column, column + count - 1);
    std::vector<const void*> removed;
    detach(*node, 0, node->rowCount() - 1, column, column + count - 1, removed);
    const bool done = node->removeColumns(column, count);
    endRemoveColumns(parent, column, column + count - 1);
    forgetReleased(removed);
    return done;
}

bool ModelItemsTree::moveRows(const ModelIndex& sourceParent, int sourceRow, int count,
                              const ModelIndex& destinationParent, int destinationChild) {
    const auto from = itemOf(sourceParent);
    const auto to = itemOf(destinationParent);
    if (!from || !to || count <= 0 || sourceRow < 0 || destinationChild < 0 || from->columnCount() == 0 ||
        from->rowCount() < sourceRow + count || to->rowCount() < destinationChild)
        return false;
    // The destination takes rows only of its own width; checked before anything is removed.
    if (to != from && (to->rowCount() > 0 || to->columnCount() > 0) &&
        to->columnCount() != from->columnCount())
        return false;
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    std::vector<ModelTreeItemBase::Row> rows;
    for (int r = sourceRow; r < sourceRow + count; ++r) {
        ModelTreeItemBase::Row cells;
        for (int c = 0; c < from->columnCount(); ++c)
            cells.push_back(from->child(r, c));
        rows.push_back(std::move(cells));
    }
    from->removeRows(sourceRow, count);
    int at = destinationChild;
    if (from == to && at >= sourceRow)
        at -= count;
    const bool done = to->insertRowsWith(at, count, rows);
    for (const auto& cells : rows)
        for (const auto& cell : cells)
            cell->setParent(to);
    endMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild);
    return done;
}

bool ModelItemsTree::moveColumns(const ModelIndex& sourceParent, int sourceColumn, int count,
                                 const ModelIndex& destinationParent, int destinationChild) {
    const auto from = itemOf(sourceParent);
    const auto to = itemOf(destinationParent);
    if (!from || !to || count <= 0 || sourceColumn < 0 || destinationChild < 0 || from->rowCount() == 0 ||
        from->columnCount() < sourceColumn + count || to->columnCount() < destinationChild)
        return false;
    // The destination takes columns only of its own height (or, without rows, at column 0).
    if (to != from && (to->rowCount() > 0 ? to->rowCount() != from->rowCount()
                                          : destinationChild > 0 || to->columnCount() > 0))
        return false;
    if (!beginMoveColumns(sourceParent, sourceColumn, sourceColumn + count - 1, destinationParent,
                          destinationChild))
        return false;
    std::vector<ModelTreeItemBase::Row> columns;
    for (int r = 0; r < from->rowCount(); ++r) {
        ModelTreeItemBase::Row cells;
        for (int c = sourceColumn; c < sourceColumn + count; ++c)
            cells.push_back(from->child(r, c));
        columns.push_back(std::move(cells));
    }
    from->removeColumns(sourceColumn, count);
    int at = destinationChild;
    if (from == to && at >= sourceColumn)
        at -= count;
    const bool done = to->insertColumnsWith(at, count, columns);
    for (const auto& cells : columns)
        for (const auto& cell : cells)
            cell->setParent(to);
    endMoveColumns(sourceParent, sourceColumn, sourceColumn + count - 1, destinationParent, destinationChild);
    return done;
}

void ModelItemsTree::clear() {
    beginResetModel();
    m_root = makeRootItem();
    m_lastIssued = nullptr;
    m_issued.clear();
    endResetModel();
}

namespace {

void listSubtree(const ModelTreeItemBase& node, std::vector<const void*>& out) {
    out.push_back(&node);
    for (int r = 0; r < node.rowCount(); ++r)
        for (int c = 0; c < node.columnCount(); ++c)
            if (const auto cell = node.child(r, c))
                listSubtree(*cell, out);
}

} // namespace

void ModelItemsTree::detach(const ModelTreeItemBase& node, int firstRow, int lastRow, int firstColumn,
                            int lastColumn, std::vector<const void*>& removed) {
    // A removed node that someone still holds is out of the tree: its indexes must not answer.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            if (const auto cell = node.child(r, c)) {
                cell->setParent(nullptr);
                listSubtree(*cell, removed);
            }
}

void ModelItemsTree::forgetReleased(const std::vector<const void*>& removed) {
    m_lastIssued = nullptr;
    for (const void* address : removed) {
        const auto it = m_issued.find(address);
        if (it != m_issued.end() && it->second.expired())
            m_issued.erase(it);
    }
    if (m_issued.size() < 2 * m_issuedAfterSweep)
        return;
    std::erase_if(m_issued, [](const auto& entry) { return entry.second.expired(); });
    m_issuedAfterSweep = m_issued.size();
}

} // namespace F2
