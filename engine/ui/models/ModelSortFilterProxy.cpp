#include "engine/ui/models/ModelSortFilterProxy.h"

#include "engine/base/Logger.h"

#include <algorithm>

namespace F2 {

void ModelSortFilterProxy::buildSourceToProxy(const std::vector<int>& proxyToSource,
                                              std::vector<int>& sourceToProxy, std::size_t from) {
    for (std::size_t i = from; i < proxyToSource.size(); ++i)
        sourceToProxy[proxyToSource[i]] = static_cast<int>(i);
}

void ModelSortFilterProxy::rebuildSourceToProxy(const std::vector<int>& proxyToSource,
                                                std::vector<int>& sourceToProxy) {
    std::fill(sourceToProxy.begin(), sourceToProxy.end(), -1);
    buildSourceToProxy(proxyToSource, sourceToProxy, 0);
}

ModelSortFilterProxy::ModelSortFilterProxy() = default;

ModelSortFilterProxy::ModelSortFilterProxy(std::shared_ptr<ModelBase> source) {
    setSourceModel(std::move(source));
}

ModelSortFilterProxy::~ModelSortFilterProxy() {
    m_sourceConnections.clear();
}

// --- Mapping table

ModelSortFilterProxy::Mapping* ModelSortFilterProxy::findMapping(const ModelIndex& sourceParent) const {
    const auto it = m_mappings.find(sourceParent);
    return it == m_mappings.end() ? nullptr : it->second.get();
}

ModelSortFilterProxy::Mapping* ModelSortFilterProxy::liveMapping(const ModelIndex& proxyIndex) const {
    const auto* m = static_cast<const Mapping*>(proxyIndex.internalPointer());
    if (!m_liveMappings.count(m))
        return nullptr;
    return const_cast<Mapping*>(m);
}

ModelSortFilterProxy::Mapping* ModelSortFilterProxy::createMapping(const ModelIndex& sourceParent) const {
    if (Mapping* found = findMapping(sourceParent))
        return found;
    auto m = std::make_shared<Mapping>();
    const int rows = source().rowCount(sourceParent);
    const int columns = source().columnCount(sourceParent);
    m->sourceRows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        if (filterAcceptsRowInternal(r, sourceParent))
            m->sourceRows.push_back(r);
    }
    for (int c = 0; c < columns; ++c) {
        if (filterAcceptsColumn(c, sourceParent))
            m->sourceColumns.push_back(c);
    }
    sortSourceRows(m->sourceRows, sourceParent);
    m->proxyRows.assign(rows, -1);
    buildSourceToProxy(m->sourceRows, m->proxyRows, 0);
    m->proxyColumns.assign(columns, -1);
    buildSourceToProxy(m->sourceColumns, m->proxyColumns, 0);
    m->sourceParent = sourceParent;
    if (sourceParent.isValid()) {
        Mapping* up = createMapping(sourceParent.parent());
        if (!up) {
            getLogger().error("Failed to create mapping for the parent of ({}, {}", sourceParent.row(),
                              sourceParent.column());
            return nullptr;
        }
        up->mappedChildren.push_back(sourceParent);
    }
    Mapping* made = m.get();
    m_mappings.emplace(sourceParent, std::move(m));
    m_liveMappings.insert(made);
    return made;
}

bool ModelSortFilterProxy::canCreateMapping(const ModelIndex& sourceParent) const {
    if (!sourceParent.isValid())
        return true;
    const Mapping* up = findMapping(sourceParent.parent());
    if (!up)
        return false;
    const int row = sourceParent.row();
    const int column = sourceParent.column();
    return row < static_cast<int>(up->proxyRows.size()) && up->proxyRows[row] >= 0 &&
           column < static_cast<int>(up->proxyColumns.size()) && up->proxyColumns[column] >= 0;
}

void ModelSortFilterProxy::removeFromMapping(const ModelIndex& sourceParent) {
    const auto it = m_mappings.find(sourceParent);
    if (it == m_mappings.end())
        return;
    const MappingPtr m = it->second;
    m_mappings.erase(it);
    m_liveMappings.erase(m.get());
    for (const ModelIndex& child : m->mappedChildren)
        removeFromMapping(child);
}

void ModelSortFilterProxy::dropMapping(const ModelIndex& sourceParent) {
    if (!findMapping(sourceParent))
        return;
    removeFromMapping(sourceParent);
    if (Mapping* up = findMapping(sourceParent.parent()))
        std::erase(up->mappedChildren, sourceParent);
}

void ModelSortFilterProxy::clearTable() {
    m_mappings.clear();
    m_liveMappings.clear();
}

ModelSortFilterProxy::Mapping* ModelSortFilterProxy::mappingOfProxyParent(const ModelIndex& parent,
                                                                          ModelIndex* sourceParent) const {
    if (parent.isValid() && parent.model() != this)
        return nullptr;
    const ModelIndex mapped = mapToSource(parent);
    // A proxy parent that maps nowhere has no rows, rather than the source's top level.
    if (parent.isValid() && !mapped.isValid())
        return nullptr;
    if (sourceParent)
        *sourceParent = mapped;
    return createMapping(mapped);
}

// --- Queries

ModelIndex ModelSortFilterProxy::index(int row, int column, const ModelIndex& parent) const {
    if (row < 0 || column < 0)
        return ModelIndex();
    const Mapping* m = mappingOfProxyParent(parent, nullptr);
    if (!m || row >= static_cast<int>(m->sourceRows.size()) ||
        column >= static_cast<int>(m->sourceColumns.size()))
        return ModelIndex();
    return createIndex(row, column, m);
}

ModelIndex ModelSortFilterProxy::parent(const ModelIndex& index) const {
    if (!checkIndex(index))
        return ModelIndex();
    const Mapping* m = liveMapping(index);
    if (!m)
        return ModelIndex();
    return mapFromSource(m->sourceParent);
}

ModelIndex ModelSortFilterProxy::sibling(int row, int column, const ModelIndex& index) const {
    if (!checkIndex(index) || row < 0 || column < 0)
        return ModelIndex();
    const Mapping* m = liveMapping(index);
    if (!m || row >= static_cast<int>(m->sourceRows.size()) ||
        column >= static_cast<int>(m->sourceColumns.size()))
        return ModelIndex();
    return createIndex(row, column, m);
}

int ModelSortFilterProxy::rowCount(const ModelIndex& parent) const {
    const Mapping* m = mappingOfProxyParent(parent, nullptr);
    return m ? static_cast<int>(m->sourceRows.size()) : 0;
}

int ModelSortFilterProxy::columnCount(const ModelIndex& parent) const {
    const Mapping* m = mappingOfProxyParent(parent, nullptr);
    return m ? static_cast<int>(m->sourceColumns.size()) : 0;
}

bool ModelSortFilterProxy::hasChildren(const ModelIndex& parent) const {
    if (parent.isValid() && parent.model() != this)
        return false;
    const ModelIndex sourceParent = mapToSource(parent);
    if (parent.isValid() && !sourceParent.isValid())
        return false;
    if (!source().hasChildren(sourceParent))
        return false;
    const Mapping* m = createMapping(sourceParent);
    return m && !m->sourceRows.empty() && !m->sourceColumns.empty();
}

ModelValue ModelSortFilterProxy::data(const ModelIndex& index, std::string_view role) const {
    const ModelIndex mapped = mapToSource(index);
    if (index.isValid() && !mapped.isValid())
        return ModelValue();
    return source().data(mapped, role);
}

const ModelValue* ModelSortFilterProxy::dataPointer(const ModelIndex& index, std::string_view role) const {
    const ModelIndex mapped = mapToSource(index);
    return mapped.isValid() ? source().dataPointer(mapped, role) : nullptr;
}

bool ModelSortFilterProxy::setData(const ModelIndex& index, const ModelValue& value, std::string_view role) {
    const ModelIndex mapped = mapToSource(index);
    if (index.isValid() && !mapped.isValid())
        return false;
    return source().setData(mapped, value, role);
}

void ModelSortFilterProxy::clear() {
    source().clear();
}

bool ModelSortFilterProxy::canFetchMore(const ModelIndex& parent) const {
    return source().canFetchMore(parent.model() == this ? mapToSource(parent) : ModelIndex());
}

void ModelSortFilterProxy::fetchMore(const ModelIndex& parent) {
    source().fetchMore(parent.model() == this ? mapToSource(parent) : ModelIndex());
}

ModelIndex ModelSortFilterProxy::mapToSource(const ModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid())
        return ModelIndex();
    if (proxyIndex.model() != this) {
        getLogger().error("Wrong proxy model!");
        return ModelIndex();
    }
    const Mapping* m = liveMapping(proxyIndex);
    if (!m || proxyIndex.row() >= static_cast<int>(m->sourceRows.size()) ||
        proxyIndex.column() >= static_cast<int>(m->sourceColumns.size()))
        return ModelIndex();
    return source().index(m->sourceRows[proxyIndex.row()], m->sourceColumns[proxyIndex.column()],
                          m->sourceParent);
}

ModelIndex ModelSortFilterProxy::mapFromSource(const ModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return ModelIndex();
    if (sourceIndex.model() != &source()) {
        getLogger().error("Wrong source model!");
        return ModelIndex();
    }
    // A cell under a parent the proxy does not show is not in the proxy either.
    const ModelIndex sourceParent = sourceIndex.parent();
    if (sourceParent.isValid() && !mapFromSource(sourceParent).isValid())
        return ModelIndex();
    const Mapping* m = createMapping(sourceParent);
    if (!m)
        return ModelIndex();
    const int row = sourceIndex.row();
    const int column = sourceIndex.column();
    if (row >= static_cast<int>(m->proxyRows.size()) || column >= static_cast<int>(m->proxyColumns.size()) ||
        m->proxyRows[row] == -1 || m->proxyColumns[column] == -1)
        return ModelIndex();
    return createIndex(m->proxyRows[row], m->proxyColumns[column], m);
}

// --- Filtering and sorting

bool ModelSortFilterProxy::filterAcceptsRow(int, const ModelIndex&) const {
    return true;
}

bool ModelSortFilterProxy::filterAcceptsColumn(int, const ModelIndex&) const {
    return true;
}

bool ModelSortFilterProxy::filterAcceptsRowInternal(int row, const ModelIndex& sourceParent) const {
    if (filterAcceptsRow(row, sourceParent))
        return true;
    if (!m_recursiveFiltering)
        return false;
    const int columns = source().columnCount(sourceParent);
    for (int c = 0; c < columns; ++c) {
        const ModelIndex cell = source().index(row, c, sourceParent);
        const int rows = source().rowCount(cell);
        for (int i = 0; i < rows; ++i) {
            if (filterAcceptsRow(i, cell))
                return true;
        }
    }
    return false;
}

bool ModelSortFilterProxy::lessThan(const ModelIndex& left, const ModelIndex& right) const {
    // Invalid cells first, so that the comparison stays a strict weak order.
    if (!left.isValid() || !right.isValid())
        return !left.isValid() && right.isValid();
    static constexpr std::string_view kRole = "display";
    const ModelValue* a = left.model()->dataPointer(left, kRole);
    const ModelValue* b = right.model()->dataPointer(right, kRole);
    if (a && b)
        return *a < *b;
    return left.data(kRole) < right.data(kRole);
}

void ModelSortFilterProxy::sortSourceRows(std::vector<int>& rows, const ModelIndex& sourceParent) const {
    if (m_sourceSortColumn < 0) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    const ModelBase& model = source();
    const int column = m_sourceSortColumn;
    if (m_sortOrder == Descending)
        std::stable_sort(rows.begin(), rows.end(), [&](int l, int r) {
            return lessThan(model.index(r, column, sourceParent), model.index(l, column, sourceParent));
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int l, int r) {
            return lessThan(model.index(l, column, sourceParent), model.index(r, column, sourceParent));
        });
}

bool ModelSortFilterProxy::updateSourceSortColumn() {
    const int before = m_sourceSortColumn;
    if (m_proxySortColumn == -1) {
        m_sourceSortColumn = -1;
    } else {
        const Mapping* root = createMapping(ModelIndex());
        m_sourceSortColumn = root && m_proxySortColumn < static_cast<int>(root->sourceColumns.size())
                                 ? root->sourceColumns[m_proxySortColumn]
                                 : -1;
    }
    return before != m_sourceSortColumn;
}

void ModelSortFilterProxy::sort(int column, SortOrder order) {
    m_sortOrder = order;
    m_proxySortColumn = column;
    updateSourceSortColumn();
    sortAll();
}

void ModelSortFilterProxy::sortAll() {
    emitLayoutAboutToBeChanged({});
    const auto saved = storePersistentIndexes();
    for (auto& [parent, m] : m_mappings) {
        sortSourceRows(m->sourceRows, m->sourceParent);
        rebuildSourceToProxy(m->sourceRows, m->proxyRows);
    }
    updatePersistentIndexes(saved);
    emitLayoutChanged({});
}

void ModelSortFilterProxy::setDynamicSortFilter(bool on) {
    m_dynamicSortFilter = on;
    if (on)
        sortAll();
}

void ModelSortFilterProxy::invalidate() {
    emitLayoutAboutToBeChanged({});
    clearMapping();
    emitLayoutChanged({});
}

void ModelSortFilterProxy::invalidateFilter() {
    filterChanged(ModelIndex());
}

// --- Persistent indexes

std::vector<ModelSortFilterProxy::PersistentPair> ModelSortFilterProxy::storePersistentIndexes() const {
    std::vector<PersistentPair> pairs;
    if (!hasPersistentIndexes())
        return pairs;
    for (const ModelIndex& proxy : persistentIndexList())
        pairs.push_back({proxy, ModelIndexPersistent(mapToSource(proxy))});
    return pairs;
}

void ModelSortFilterProxy::updatePersistentIndexes(const std::vector<PersistentPair>& pairs) {
    if (pairs.empty())
        return;
    std::vector<ModelIndex> from;
    std::vector<ModelIndex> to;
    from.reserve(pairs.size());
    to.reserve(pairs.size());
    for (const auto& [proxy, sourceHandle] : pairs) {
        const ModelIndex sourceIndex = sourceHandle.index();
        createMapping(sourceIndex.parent());
        from.push_back(proxy);
        to.push_back(mapFromSource(sourceIndex));
    }
    changePersistentIndexList(from, to);
}

void ModelSortFilterProxy::clearMapping() {
    const auto saved = storePersistentIndexes();
    clearTable();
    if (m_dynamicSortFilter && updateSourceSortColumn())
        clearTable();
    updatePersistentIndexes(saved);
}

// --- Adding and removing proxy items

std::pair<std::vector<int>&, std::vector<int>&> ModelSortFilterProxy::sides(Mapping& m,
                                                                            Orientation orientation) {
    if (orientation == Orientation::Rows)
        return {m.sourceRows, m.proxyRows};
    return {m.sourceColumns, m.proxyColumns};
}

bool ModelSortFilterProxy::proxyParentOf(const ModelIndex& sourceParent, ModelIndex& proxyParent) const {
    proxyParent = mapFromSource(sourceParent);
    return proxyParent.isValid() || !sourceParent.isValid();
}

ModelSortFilterProxy::MappingPtr ModelSortFilterProxy::mappingForChange(const ModelIndex& sourceParent,
                                                                        int start, int end) const {
    if (start < 0 || end < 0)
        return nullptr;
    const auto it = m_mappings.find(sourceParent);
    return it == m_mappings.end() ? nullptr : it->second;
}

std::vector<std::pair<int, std::vector<int>>> ModelSortFilterProxy::proxyIntervalsForSourceItemsToAdd(
    const std::vector<int>& proxyToSource, const std::vector<int>& items, const ModelIndex& sourceParent,
    Orientation orientation) const {
    std::vector<std::pair<int, std::vector<int>>> intervals;
    const bool compare = orientation == Orientation::Rows && m_sourceSortColumn >= 0 && m_dynamicSortFilter;
    const ModelBase& model = source();
    const auto cell = [&](int row) { return model.index(row, m_sourceSortColumn, sourceParent); };
    // Whether source item a belongs before source item b.
    const auto before = [&](int a, int b) {
        if (!compare)
            return a < b;
        return m_sortOrder == Descending ? lessThan(cell(b), cell(a)) : lessThan(cell(a), cell(b));
    };
    const int size = static_cast<int>(proxyToSource.size());
    int low = 0;
    std::size_t next = 0;
    while (next < items.size()) {
        const int first = items[next];
        int high = size - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (before(first, proxyToSource[mid]))
                high = mid - 1;
            else
                low = mid + 1;
        }
        std::vector<int> interval{first};
        ++next;
        if (low >= size) {
            interval.insert(interval.end(), items.begin() + static_cast<std::ptrdiff_t>(next), items.end());
            next = items.size();
        } else {
            while (next < items.size() && !before(proxyToSource[low], items[next]))
                interval.push_back(items[next++]);
        }
        intervals.emplace_back(low, std::move(interval));
    }
    return intervals;
}

void ModelSortFilterProxy::insertSourceItems(Mapping& m, const std::vector<int>& items,
                                             const ModelIndex& sourceParent, Orientation orientation,
                                             bool emitSignals) {
    if (items.empty())
        return;
    // Under a parent the proxy does not show, the mapping still follows its source, without notices.
    ModelIndex proxyParent;
    emitSignals = proxyParentOf(sourceParent, proxyParent) && emitSignals;
    const bool rows = orientation == Orientation::Rows;
    auto [proxyToSource, sourceToProxy] = sides(m, orientation);
    const auto intervals = proxyIntervalsForSourceItemsToAdd(proxyToSource, items, sourceParent, orientation);
    for (auto it = intervals.rbegin(); it != intervals.rend(); ++it) {
        const int position = it->first;
        const int last = position + static_cast<int>(it->second.size()) - 1;
        if (emitSignals) {
            if (rows)
                beginInsertRows(proxyParent, position, last);
            else
                beginInsertColumns(proxyParent, position, last);
        }
        proxyToSource.insert(proxyToSource.begin() + position, it->second.begin(), it->second.end());
        buildSourceToProxy(proxyToSource, sourceToProxy, position);
        if (emitSignals) {
            if (rows)
                endInsertRows(proxyParent, position, last);
            else
                endInsertColumns(proxyParent, position, last);
        }
    }
}

void ModelSortFilterProxy::removeSourceItems(Mapping& m, const std::vector<int>& items,
                                             const ModelIndex& sourceParent, Orientation orientation,
                                             bool emitSignals) {
    if (items.empty())
        return;
    // Under a parent the proxy does not show, the mapping still follows its source, without notices.
    ModelIndex proxyParent;
    emitSignals = proxyParentOf(sourceParent, proxyParent) && emitSignals;
    const bool rows = orientation == Orientation::Rows;
    auto [proxyToSource, sourceToProxy] = sides(m, orientation);
    std::vector<Interval> intervals;
    for (const int item : items) {
        const int position = sourceToProxy[item];
        if (position < 0)
            continue;
        if (!intervals.empty() && intervals.back().last + 1 == position)
            intervals.back().last = position;
        else
            intervals.push_back({position, position});
    }
    std::stable_sort(intervals.begin(), intervals.end(), [](const Interval& a, const Interval& b) {
        return a.first != b.first ? a.first < b.first : a.last < b.last;
    });
    for (auto it = intervals.rbegin(); it != intervals.rend(); ++it) {
        if (emitSignals) {
            if (rows)
                beginRemoveRows(proxyParent, it->first, it->last);
            else
                beginRemoveColumns(proxyParent, it->first, it->last);
        }
        for (int p = it->first; p <= it->last; ++p)
            sourceToProxy[proxyToSource[p]] = -1;
        proxyToSource.erase(proxyToSource.begin() + it->first, proxyToSource.begin() + it->last + 1);
        buildSourceToProxy(proxyToSource, sourceToProxy, it->first);
        if (emitSignals) {
            if (rows)
                endRemoveRows(proxyParent, it->first, it->last);
            else
                endRemoveColumns(proxyParent, it->first, it->last);
        }
    }
}

void ModelSortFilterProxy::filterChanged(const ModelIndex& sourceParent) {
    const auto it = m_mappings.find(sourceParent);
    if (it == m_mappings.end())
        return;
    const MappingPtr m = it->second;
    const std::vector<int> removedRows = handleFilterChanged(*m, sourceParent, Orientation::Rows);
    const std::vector<int> removedColumns = handleFilterChanged(*m, sourceParent, Orientation::Columns);
    const auto contains = [](const std::vector<int>& sorted, int value) {
        return std::binary_search(sorted.begin(), sorted.end(), value);
    };
    const std::vector<ModelIndex> children = m->mappedChildren;
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ModelIndex& child = children[i];
        if (contains(removedRows, child.row()) || contains(removedColumns, child.column())) {
            dropped.push_back(i);
            removeFromMapping(child);
        } else {
            filterChanged(child);
        }
    }
    for (auto i = dropped.rbegin(); i != dropped.rend(); ++i)
        m->mappedChildren.erase(m->mappedChildren.begin() + static_cast<std::ptrdiff_t>(*i));
}

std::vector<int> ModelSortFilterProxy::handleFilterChanged(Mapping& m, const ModelIndex& sourceParent,
                                                           Orientation orientation) {
    const bool rows = orientation == Orientation::Rows;
    const std::vector<int>& proxyToSource = rows ? m.sourceRows : m.sourceColumns;
    const std::vector<int>& sourceToProxy = rows ? m.proxyRows : m.proxyColumns;
    const auto accepts = [&](int item) {
        return rows ? filterAcceptsRowInternal(item, sourceParent) : filterAcceptsColumn(item, sourceParent);
    };
    std::vector<int> removeList;
    for (const int item : proxyToSource) {
        if (!accepts(item))
            removeList.push_back(item);
    }
    std::vector<int> insertList;
    for (int i = 0; i < static_cast<int>(sourceToProxy.size()); ++i) {
        if (sourceToProxy[i] < 0 && accepts(i))
            insertList.push_back(i);
    }
    if (!removeList.empty() || !insertList.empty()) {
        removeSourceItems(m, removeList, sourceParent, orientation, true);
        if (rows)
            sortSourceRows(insertList, sourceParent);
        insertSourceItems(m, insertList, sourceParent, orientation, true);
    }
    std::sort(removeList.begin(), removeList.end());
    return removeList;
}

// --- Editing through the proxy

bool ModelSortFilterProxy::insertRows(int row, int count, const ModelIndex& parent) {
    ModelIndex sourceParent;
    const Mapping* m = row < 0 || count <= 0 ? nullptr : mappingOfProxyParent(parent, &sourceParent);
    if (!m || row > static_cast<int>(m->sourceRows.size()))
        return false;
    const int sourceRow = row == static_cast<int>(m->sourceRows.size())
                              ? static_cast<int>(m->proxyRows.size())
                              : m->sourceRows[row];
    return source().insertRows(sourceRow, count, sourceParent);
}

bool ModelSortFilterProxy::insertColumns(int column, int count, const ModelIndex& parent) {
    ModelIndex sourceParent;
    const Mapping* m = column < 0 || count <= 0 ? nullptr : mappingOfProxyParent(parent, &sourceParent);
    if (!m || column > static_cast<int>(m->sourceColumns.size()))
        return false;
    const int sourceColumn = column == static_cast<int>(m->sourceColumns.size())
                                 ? static_cast<int>(m->proxyColumns.size())
                                 : m->sourceColumns[column];
    return source().insertColumns(sourceColumn, count, sourceParent);
}

bool ModelSortFilterProxy::removeSourceRuns(std::vector<int> items, const ModelIndex& sourceParent,
                                            bool rows) {
    std::sort(items.begin(), items.end());
    std::size_t end = items.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && items[start - 1] + 1 == items[start])
            --start;
        const int count = static_cast<int>(end - start);
        const bool done = rows ? source().removeRows(items[start], count, sourceParent)
                               : source().removeColumns(items[start], count, sourceParent);
        if (!done)
            return false;
        end = start;
    }
    return true;
}

bool ModelSortFilterProxy::removeRows(int row, int count, const ModelIndex& parent) {
    ModelIndex sourceParent;
    const Mapping* m = row < 0 || count <= 0 ? nullptr : mappingOfProxyParent(parent, &sourceParent);
    if (!m || row + count > static_cast<int>(m->sourceRows.size()))
        return false;
    if (count == 1 || (m_sourceSortColumn < 0 && m->proxyRows.size() == m->sourceRows.size()))
        return source().removeRows(m->sourceRows[row], count, sourceParent);
    return removeSourceRuns({m->sourceRows.begin() + row, m->sourceRows.begin() + row + count}, sourceParent,
                            true);
}

bool ModelSortFilterProxy::removeColumns(int column, int count, const ModelIndex& parent) {
    ModelIndex sourceParent;
    const Mapping* m = column < 0 || count <= 0 ? nullptr : mappingOfProxyParent(parent, &sourceParent);
    if (!m || column + count > static_cast<int>(m->sourceColumns.size()))
        return false;
    return removeSourceRuns({m->sourceColumns.begin() + column, m->sourceColumns.begin() + column + count},
                            sourceParent, false);
}

// --- Changing the source

void ModelSortFilterProxy::setSourceModel(std::shared_ptr<ModelBase> model) {
    if (isSourceModel(model.get()))
        return;
    beginResetModel();
    invalidatePersistentIndexes();
    clearMapping();
    ModelProxyBase::setSourceModel(std::move(model));
    // Re-reading the sort column may have mapped the previous source's top level.
    clearTable();
    connectToSource();
    endResetModel();
}

} // namespace F2
