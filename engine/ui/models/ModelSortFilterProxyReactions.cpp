// The sort-filter proxy's reactions to the change signals of its source.
#include "engine/base/Logger.h"
#include "engine/ui/models/ModelSortFilterProxy.h"

#include <algorithm>

namespace F2 {

void ModelSortFilterProxy::connectToSource() {
    m_sourceConnections.clear();
    ModelBase& model = source();
    auto& c = m_sourceConnections;
    c.push_back(model.rowsAboutToBeInserted.connect([this](const ModelIndex& parent, int start, int end) {
        sourceRowsAboutToBeInserted(parent, start, end);
    }));
    c.push_back(model.rowsInserted.connect(
        [this](const ModelIndex& parent, int start, int end) { sourceRowsInserted(parent, start, end); }));
    c.push_back(model.rowsAboutToBeRemoved.connect([this](const ModelIndex& parent, int start, int end) {
        sourceRowsAboutToBeRemoved(parent, start, end);
    }));
    c.push_back(model.rowsRemoved.connect(
        [this](const ModelIndex& parent, int start, int end) { sourceRowsRemoved(parent, start, end); }));
    c.push_back(model.columnsAboutToBeInserted.connect([this](const ModelIndex& parent, int, int) {
        if (canCreateMapping(parent))
            createMapping(parent);
    }));
    c.push_back(model.columnsInserted.connect(
        [this](const ModelIndex& parent, int start, int end) { sourceColumnsInserted(parent, start, end); }));
    c.push_back(model.columnsAboutToBeRemoved.connect([this](const ModelIndex& parent, int start, int end) {
        sourceItemsAboutToBeRemoved(parent, start, end, Orientation::Columns);
    }));
    c.push_back(model.columnsRemoved.connect(
        [this](const ModelIndex& parent, int start, int end) { sourceColumnsRemoved(parent, start, end); }));
    const auto moveParents = [](const ModelIndex& sourceParent, const ModelIndex& destinationParent) {
        Parents parents{ModelIndexPersistent(sourceParent)};
        if (destinationParent != sourceParent)
            parents.emplace_back(destinationParent);
        return parents;
    };
    const auto aboutToMove = [this, moveParents](const ModelIndex& sourceParent, int, int,
                                                 const ModelIndex& destinationParent, int) {
        sourceLayoutAboutToBeChanged(moveParents(sourceParent, destinationParent));
    };
    const auto moved = [this, moveParents](const ModelIndex& sourceParent, int, int,
                                           const ModelIndex& destinationParent, int) {
        sourceLayoutChanged(moveParents(sourceParent, destinationParent));
    };
    c.push_back(model.rowsAboutToBeMoved.connect(aboutToMove));
    c.push_back(model.rowsMoved.connect(moved));
    c.push_back(model.columnsAboutToBeMoved.connect(aboutToMove));
    c.push_back(model.columnsMoved.connect(moved));
    c.push_back(model.modelAboutToBeReset.connect([this] { beginResetModel(); }));
    c.push_back(model.modelReset.connect([this] { sourceModelReset(); }));
    c.push_back(model.layoutAboutToBeChanged.connect(
        [this](const Parents& parents) { sourceLayoutAboutToBeChanged(parents); }));
    c.push_back(
        model.layoutChanged.connect([this](const Parents& parents) { sourceLayoutChanged(parents); }));
    c.push_back(model.dataChanged.connect([this](const ModelIndex& topLeft, const ModelIndex& bottomRight) {
        sourceDataChanged(topLeft, bottomRight);
    }));
    c.push_back(model.headerDataChanged.connect(
        [this](int first, int last) { headerDataChanged.emit(first, last); }));
}

void ModelSortFilterProxy::sourceRowsAboutToBeInserted(const ModelIndex& parent, int, int) {
    const bool toplevel = !parent.isValid();
    const bool accepted =
        m_recursiveFiltering && !toplevel && filterAcceptsRowInternal(parent.row(), parent.parent());
    if (!m_recursiveFiltering || toplevel || accepted) {
        if (canCreateMapping(parent))
            createMapping(parent);
        if (m_recursiveFiltering)
            m_completeInsert = true;
        return;
    }
    ModelIndex top = parent;
    ModelIndex up = parent.parent();
    ModelIndex grand = up.parent();
    while (up.isValid() && !filterAcceptsRowInternal(up.row(), grand)) {
        top = up;
        up = grand;
        grand = up.parent();
    }
    m_lastTopSource = top;
}

void ModelSortFilterProxy::sourceRowsInserted(const ModelIndex& parent, int start, int end) {
    if (m_recursiveFiltering && !m_completeInsert) {
        for (int r = start; r <= end; ++r) {
            if (filterAcceptsRowInternal(r, parent)) {
                sourceDataChanged(m_lastTopSource, m_lastTopSource);
                break;
            }
        }
        return;
    }
    m_completeInsert = false;
    sourceItemsInserted(parent, start, end, Orientation::Rows);
    if (updateSourceSortColumn() && m_dynamicSortFilter)
        sortAll();
}

void ModelSortFilterProxy::sourceRowsAboutToBeRemoved(const ModelIndex& parent, int start, int end) {
    m_itemsBeingRemoved = {parent, start, end};
    sourceItemsAboutToBeRemoved(parent, start, end, Orientation::Rows);
}

void ModelSortFilterProxy::sourceRowsRemoved(const ModelIndex& parent, int start, int end) {
    m_itemsBeingRemoved = {ModelIndex(), -1, -1};
    sourceItemsRemoved(parent, start, end, Orientation::Rows);
    if (!m_recursiveFiltering)
        return;
    ModelIndex toHide;
    for (ModelIndex a = parent; a.isValid() && !filterAcceptsRowInternal(a.row(), a.parent()); a = a.parent())
        toHide = a;
    if (toHide.isValid())
        sourceDataChanged(toHide, toHide);
}

void ModelSortFilterProxy::sourceColumnsInserted(const ModelIndex& parent, int start, int end) {
    sourceItemsInserted(parent, start, end, Orientation::Columns);
    if (parent.isValid())
        return;
    if (m_sourceSortColumn == -1) {
        if (updateSourceSortColumn() && m_dynamicSortFilter)
            sortAll();
        return;
    }
    if (start <= m_sourceSortColumn)
        m_sourceSortColumn += end - start + 1;
    m_proxySortColumn = proxyColumnOf(m_sourceSortColumn);
}

void ModelSortFilterProxy::sourceColumnsRemoved(const ModelIndex& parent, int start, int end) {
    sourceItemsRemoved(parent, start, end, Orientation::Columns);
    if (parent.isValid())
        return;
    if (start <= m_sourceSortColumn)
        m_sourceSortColumn = end < m_sourceSortColumn ? m_sourceSortColumn - (end - start + 1) : -1;
    m_proxySortColumn = proxyColumnOf(m_sourceSortColumn);
}

int ModelSortFilterProxy::proxyColumnOf(int sourceColumn) const {
    // Through the top level's column mapping, not through a cell of its first row, which may be hidden.
    const Mapping* root = sourceColumn < 0 ? nullptr : createMapping(ModelIndex());
    if (!root || sourceColumn >= static_cast<int>(root->proxyColumns.size()))
        return -1;
    return root->proxyColumns[sourceColumn];
}

void ModelSortFilterProxy::sourceModelReset() {
    invalidatePersistentIndexes();
    clearMapping();
    endResetModel();
    if (updateSourceSortColumn() && m_dynamicSortFilter)
        sortAll();
}

void ModelSortFilterProxy::sourceLayoutAboutToBeChanged(const Parents& parents) {
    m_savedPersistentIndexes.clear();
    m_savedLayoutChangeParents.clear();
    for (const ModelIndexPersistent& parent : parents) {
        if (!parent.isValid()) {
            m_savedLayoutChangeParents.emplace_back();
            continue;
        }
        const ModelIndex mapped = mapFromSource(parent.index());
        if (mapped.isValid())
            m_savedLayoutChangeParents.emplace_back(mapped);
    }
    if (!parents.empty() && m_savedLayoutChangeParents.empty()) {
        // Nothing the proxy shows changes, but mappings kept under the hidden parents would go stale.
        for (const ModelIndexPersistent& parent : parents)
            dropMapping(parent.index());
        return;
    }
    emitLayoutAboutToBeChanged(m_savedLayoutChangeParents);
    m_savedPersistentIndexes = storePersistentIndexes();
}

void ModelSortFilterProxy::sourceLayoutChanged(const Parents& parents) {
    if (!parents.empty() && m_savedLayoutChangeParents.empty())
        return;
    clearTable();
    updatePersistentIndexes(m_savedPersistentIndexes);
    m_savedPersistentIndexes.clear();
    if (m_dynamicSortFilter && updateSourceSortColumn())
        clearTable();
    const Parents parentsChanged = std::move(m_savedLayoutChangeParents);
    m_savedLayoutChangeParents.clear();
    emitLayoutChanged(parentsChanged);
}

void ModelSortFilterProxy::sourceItemsAboutToBeRemoved(const ModelIndex& sourceParent, int start, int end,
                                                       Orientation orientation) {
    const MappingPtr m = mappingForChange(sourceParent, start, end);
    if (!m)
        return;
    const std::vector<int>& proxyToSource = sides(*m, orientation).first;
    std::vector<int> items;
    for (const int item : proxyToSource) {
        if (item >= start && item <= end)
            items.push_back(item);
    }
    removeSourceItems(*m, items, sourceParent, orientation, true);
}

void ModelSortFilterProxy::sourceItemsRemoved(const ModelIndex& sourceParent, int start, int end,
                                              Orientation orientation) {
    const MappingPtr m = mappingForChange(sourceParent, start, end);
    if (!m)
        return;
    auto [proxyToSource, sourceToProxy] = sides(*m, orientation);
    end = std::min(end, static_cast<int>(sourceToProxy.size()) - 1);
    const int delta = end - start + 1;
    if (delta <= 0)
        return;
    sourceToProxy.erase(sourceToProxy.begin() + start, sourceToProxy.begin() + end + 1);
    if (proxyToSource.size() > sourceToProxy.size()) {
        getLogger().error("Inconsistent changes from source model!");
        beginResetModel();
        removeFromMapping(sourceParent);
        endResetModel();
        return;
    }
    for (int& item : proxyToSource) {
        if (item >= start)
            item -= delta;
    }
    rebuildSourceToProxy(proxyToSource, sourceToProxy);
    updateChildrenMapping(sourceParent, *m, orientation, start, end, delta, true);
}

void ModelSortFilterProxy::sourceItemsInserted(const ModelIndex& sourceParent, int start, int end,
                                               Orientation orientation) {
    if (start < 0 || end < 0)
        return;
    const bool rows = orientation == Orientation::Rows;
    const auto it = m_mappings.find(sourceParent);
    if (it == m_mappings.end()) {
        if (!canCreateMapping(sourceParent))
            return;
        const Mapping* m = createMapping(sourceParent);
        if (!m)
            return;
        const ModelIndex proxyParent = mapFromSource(sourceParent);
        const int proxyRows = static_cast<int>(m->sourceRows.size());
        const int proxyColumns = static_cast<int>(m->sourceColumns.size());
        if (proxyRows > 0) {
            beginInsertRows(proxyParent, 0, proxyRows - 1);
            endInsertRows(proxyParent, 0, proxyRows - 1);
        }
        if (proxyColumns > 0) {
            beginInsertColumns(proxyParent, 0, proxyColumns - 1);
            endInsertColumns(proxyParent, 0, proxyColumns - 1);
        }
        return;
    }
    const MappingPtr m = it->second;
    std::vector<int>& sourceToProxy = rows ? m->proxyRows : m->proxyColumns;
    std::vector<int>& proxyToSource = rows ? m->sourceRows : m->sourceColumns;
    const int delta = end - start + 1;
    const int oldCount = static_cast<int>(sourceToProxy.size());
    updateChildrenMapping(sourceParent, *m, orientation, start, end, delta, false);
    if (start > oldCount) {
        getLogger().error("Invalid inserted rows by source model!");
        removeFromMapping(sourceParent);
        return;
    }
    sourceToProxy.insert(sourceToProxy.begin() + start, delta, -1);
    if (start < oldCount) {
        for (int& item : proxyToSource) {
            if (item >= start)
                item += delta;
        }
        rebuildSourceToProxy(proxyToSource, sourceToProxy);
    }
    std::vector<int> items;
    for (int i = start; i <= end; ++i) {
        if (rows ? filterAcceptsRowInternal(i, sourceParent) : filterAcceptsColumn(i, sourceParent))
            items.push_back(i);
    }
    // A parent that had no rows (columns) had no mapped columns (rows) either: map them now.
    std::vector<int>& otherToProxy = rows ? m->proxyColumns : m->proxyRows;
    std::vector<int>& otherToSource = rows ? m->sourceColumns : m->sourceRows;
    const int ownCount = rows ? source().rowCount(sourceParent) : source().columnCount(sourceParent);
    if (ownCount == delta && otherToProxy.empty()) {
        const int otherCount = rows ? source().columnCount(sourceParent) : source().rowCount(sourceParent);
        otherToProxy.assign(otherCount, -1);
        for (int i = 0; i < otherCount; ++i) {
            if (rows ? filterAcceptsColumn(i, sourceParent) : filterAcceptsRowInternal(i, sourceParent))
                otherToSource.push_back(i);
        }
        if (!rows)
            sortSourceRows(otherToSource, sourceParent);
        rebuildSourceToProxy(otherToSource, otherToProxy);
    }
    if (rows)
        sortSourceRows(items, sourceParent);
    insertSourceItems(*m, items, sourceParent, orientation, true);
}

void ModelSortFilterProxy::updateChildrenMapping(const ModelIndex& sourceParent, Mapping& m,
                                                 Orientation orientation, int start, int end, int delta,
                                                 bool remove) {
    const bool rows = orientation == Orientation::Rows;
    std::vector<std::pair<ModelIndex, MappingPtr>> moved;
    auto& children = m.mappedChildren;
    for (std::size_t i = 0; i < children.size();) {
        const ModelIndex child = children[i];
        const int pos = rows ? child.row() : child.column();
        if (pos < start) {
            ++i;
            continue;
        }
        if (remove && pos <= end) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            removeFromMapping(child);
            continue;
        }
        const int newPos = remove ? pos - delta : pos + delta;
        const ModelIndex shifted =
            rows ? child.sibling(newPos, child.column()) : child.sibling(child.row(), newPos);
        children[i] = shifted;
        const auto found = m_mappings.find(child);
        if (found == m_mappings.end()) {
            getLogger().error("Failed to find child index ({}, {}) in the source mapping", child.row(),
                              child.column());
        } else {
            moved.emplace_back(shifted, found->second);
            m_mappings.erase(found);
        }
        ++i;
    }
    for (auto& [index, mapping] : moved) {
        mapping->sourceParent = index;
        m_mappings[index] = mapping;
    }
    (void)sourceParent;
}

void ModelSortFilterProxy::resortRows(Mapping& m, std::vector<int>& rows, const ModelIndex& sourceParent) {
    if (rows.size() != 1) {
        removeSourceItems(m, rows, sourceParent, Orientation::Rows, false);
        sortSourceRows(rows, sourceParent);
        insertSourceItems(m, rows, sourceParent, Orientation::Rows, false);
        return;
    }
    // One row: the same place a removal and an insertion would give it, found among the other rows, and
    // only the proxy rows between its old and new place renumbered.
    std::vector<int>& order = m.sourceRows;
    const int moving = rows.front();
    const int from = m.proxyRows[moving];
    const int size = static_cast<int>(order.size()) - 1;
    const auto other = [&](int k) { return order[k < from ? k : k + 1]; };
    const ModelBase& model = source();
    const auto cell = [&](int row) { return model.index(row, m_sourceSortColumn, sourceParent); };
    int low = 0;
    int high = size - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const bool before = m_sortOrder == Descending ? lessThan(cell(other(mid)), cell(moving))
                                                      : lessThan(cell(moving), cell(other(mid)));
        if (before)
            high = mid - 1;
        else
            low = mid + 1;
    }
    const int to = low;
    if (to < from)
        std::rotate(order.begin() + to, order.begin() + from, order.begin() + from + 1);
    else if (to > from)
        std::rotate(order.begin() + from, order.begin() + from + 1, order.begin() + to + 1);
    for (int k = std::min(from, to); k <= std::max(from, to); ++k)
        m.proxyRows[order[k]] = k;
}

bool ModelSortFilterProxy::insideItemsBeingRemoved(ModelIndex parent, int row) const {
    while (parent != m_itemsBeingRemoved.parent) {
        if (!parent.isValid())
            return false;
        row = parent.row();
        parent = parent.parent();
        if (row < 0)
            return false;
    }
    return m_itemsBeingRemoved.start <= row && row <= m_itemsBeingRemoved.end;
}

bool ModelSortFilterProxy::needsReorder(const std::vector<int>& rows, const ModelIndex& sourceParent) const {
    const int n = rowCount(mapFromSource(sourceParent));
    const auto mustPrecede = [this](const ModelIndex& a, const ModelIndex& b) {
        return m_sortOrder == Descending ? lessThan(b, a) : lessThan(a, b);
    };
    for (const int s : rows) {
        const ModelIndex current = source().index(s, m_sourceSortColumn, sourceParent);
        const ModelIndex proxy = mapFromSource(current);
        if (!proxy.isValid())
            continue;
        if (proxy.row() > 0 &&
            mustPrecede(current, mapToSource(sibling(proxy.row() - 1, m_proxySortColumn, proxy))))
            return true;
        if (proxy.row() < n - 1 &&
            mustPrecede(mapToSource(sibling(proxy.row() + 1, m_proxySortColumn, proxy)), current))
            return true;
    }
    return false;
}

void ModelSortFilterProxy::sourceDataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight) {
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    std::vector<std::pair<ModelIndex, ModelIndex>> ranges{{topLeft, bottomRight}};
    if (m_recursiveFiltering) {
        for (ModelIndex a = topLeft.parent(); a.isValid(); a = a.parent())
            ranges.emplace_back(a, a);
    }
    for (const auto& [tl, br] : ranges) {
        const ModelIndex sourceParent = tl.parent();
        const auto it = m_mappings.find(sourceParent);
        if (it == m_mappings.end())
            continue;
        const MappingPtr m = it->second;
        const int last = std::min(br.row(), static_cast<int>(m->proxyRows.size()) - 1);
        std::vector<int> toInsert;
        std::vector<int> toRemove;
        std::vector<int> toResort;
        std::vector<int> toChange;
        for (int r = tl.row(); r <= last; ++r) {
            const bool visible = m->proxyRows[r] != -1;
            if (!m_dynamicSortFilter) {
                if (visible)
                    toChange.push_back(r);
            } else if (!visible) {
                if (!insideItemsBeingRemoved(sourceParent, r) && filterAcceptsRowInternal(r, sourceParent))
                    toInsert.push_back(r);
            } else if (!filterAcceptsRowInternal(r, sourceParent)) {
                toRemove.push_back(r);
            } else if (tl.column() <= m_sourceSortColumn && m_sourceSortColumn <= br.column()) {
                toResort.push_back(r);
            } else {
                toChange.push_back(r);
            }
        }
        if (!toRemove.empty()) {
            removeSourceItems(*m, toRemove, sourceParent, Orientation::Rows, true);
            for (auto child = m->mappedChildren.size(); child-- > 0;) {
                const ModelIndex index = m->mappedChildren[child];
                if (std::find(toRemove.begin(), toRemove.end(), index.row()) != toRemove.end()) {
                    m->mappedChildren.erase(m->mappedChildren.begin() + static_cast<std::ptrdiff_t>(child));
                    removeFromMapping(index);
                }
            }
        }
        // Under a parent the proxy does not show, the mapping follows without notices.
        ModelIndex proxyParent;
        const bool shown = proxyParentOf(sourceParent, proxyParent);
        if (!toResort.empty()) {
            if (!shown) {
                resortRows(*m, toResort, sourceParent);
            } else if (needsReorder(toResort, sourceParent)) {
                const Parents parents{ModelIndexPersistent(proxyParent)};
                emitLayoutAboutToBeChanged(parents);
                const auto saved = storePersistentIndexes();
                resortRows(*m, toResort, sourceParent);
                updatePersistentIndexes(saved);
                emitLayoutChanged(parents);
            }
            toChange.insert(toChange.end(), toResort.begin(), toResort.end());
        }
        if (!toChange.empty() && shown) {
            int lo = m->proxyRows[toChange.front()];
            int hi = lo;
            for (const int r : toChange) {
                lo = std::min(lo, m->proxyRows[r]);
                hi = std::max(hi, m->proxyRows[r]);
            }
            const int columns = static_cast<int>(m->proxyColumns.size());
            if (hi >= 0 && tl.column() < columns) {
                const int right = std::min(br.column(), columns - 1);
                int leftColumn = tl.column();
                while (leftColumn < right && m->proxyColumns[leftColumn] == -1)
                    ++leftColumn;
                int rightColumn = right;
                while (rightColumn > tl.column() && m->proxyColumns[rightColumn] == -1)
                    --rightColumn;
                emitDataChanged(createIndex(lo, m->proxyColumns[leftColumn], m.get()),
                                createIndex(hi, m->proxyColumns[rightColumn], m.get()));
            }
        }
        if (!toInsert.empty()) {
            sortSourceRows(toInsert, sourceParent);
            insertSourceItems(*m, toInsert, sourceParent, Orientation::Rows, true);
        }
    }
}

} // namespace F2
