#include "engine/ui/models/ModelBase.h"

#include "engine/base/Logger.h"

namespace F2 {

namespace {

int position(const ModelIndex& index, bool vertical) {
    return vertical ? index.row() : index.column();
}

} // namespace

ModelBase::ModelBase() {
    m_registry.max_load_factor(1.0f);
    m_registry.rehash(8);
}

ModelBase::~ModelBase() {
    invalidatePersistentIndexes();
}

ModelValue ModelBase::headerData(int, std::string_view) const {
    return ModelValue();
}

bool ModelBase::hasChildren(const ModelIndex& parent) const {
    return rowCount(parent) >= 1 && columnCount(parent) >= 1;
}

bool ModelBase::setData(const ModelIndex&, const ModelValue&, std::string_view) {
    return false;
}
bool ModelBase::insertRows(int, int, const ModelIndex&) {
    return false;
}
bool ModelBase::removeRows(int, int, const ModelIndex&) {
    return false;
}
bool ModelBase::insertColumns(int, int, const ModelIndex&) {
    return false;
}
bool ModelBase::removeColumns(int, int, const ModelIndex&) {
    return false;
}
bool ModelBase::moveRows(const ModelIndex&, int, int, const ModelIndex&, int) {
    return false;
}
bool ModelBase::moveColumns(const ModelIndex&, int, int, const ModelIndex&, int) {
    return false;
}

bool ModelBase::hasIndex(int row, int column, const ModelIndex& parent) const {
    return row >= 0 && column >= 0 && row < rowCount(parent) && column < columnCount(parent);
}

// --- Persistent-index registry

std::shared_ptr<ModelIndexPersistentData> ModelBase::persistentData(const ModelIndex& index) {
    auto& entry = m_registry[index];
    if (!entry)
        entry = std::make_shared<ModelIndexPersistentData>(ModelIndexPersistentData{index, 0});
    ++entry->count;
    return entry;
}

std::shared_ptr<ModelIndexPersistentData> ModelBase::findPersistentData(const ModelIndex& index) {
    const auto it = m_registry.find(index);
    if (it == m_registry.end())
        return nullptr;
    ++it->second->count;
    return it->second;
}

void ModelBase::releasePersistentData(const std::shared_ptr<ModelIndexPersistentData>& entry) {
    if (!entry || !entry->index.isValid())
        return;
    if (--entry->count > 0)
        return;
    const auto it = m_registry.find(entry->index);
    if (it != m_registry.end()) {
        // Keep the entry alive until it has been marked, so that handles see it expire cleanly.
        const Entry found = it->second;
        found->index = ModelIndex();
        m_registry.erase(it);
    }
}

void ModelBase::invalidatePersistentIndexes() {
    for (auto& [index, entry] : m_registry)
        entry->index = ModelIndex();
    m_registry.clear();
}

std::vector<ModelIndex> ModelBase::persistentIndexList() const {
    std::vector<ModelIndex> list;
    list.reserve(m_registry.size());
    for (const auto& [index, entry] : m_registry)
        list.push_back(index);
    return list;
}

void ModelBase::storeEntries(const Entries& entries) {
    for (const Entry& entry : entries) {
        if (entry->index.isValid())
            m_registry[entry->index] = entry;
    }
}

void ModelBase::changePersistentIndexList(const std::vector<ModelIndex>& from,
                                          const std::vector<ModelIndex>& to) {
    if (m_registry.empty())
        return;
    Entries kept;
    const std::size_t n = std::min(from.size(), to.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (from[i] == to[i])
            continue;
        const auto it = m_registry.find(from[i]);
        if (it == m_registry.end())
            continue;
        Entry entry = it->second;
        m_registry.erase(it);
        entry->index = to[i];
        if (to[i].isValid())
            kept.push_back(std::move(entry));
    }
    storeEntries(kept);
}

// --- Insertion

void ModelBase::beginInsert(const ModelIndex& parent, int first, bool vertical) {
    const int count = vertical ? rowCount(parent) : columnCount(parent);
    if (first >= count)
        return;
    Entries moved;
    for (const auto& [index, entry] : m_registry) {
        if (position(index, vertical) >= first && index.isValid() && index.parent() == parent)
            moved.push_back(entry);
    }
    m_moved.push_back(std::move(moved));
}

void ModelBase::endInsert(const ModelIndex& parent, int first, int last, bool vertical) {
    if (m_moved.empty())
        return;
    const int count = last - first + 1;
    Entries moved = std::move(m_moved.back());
    m_moved.pop_back();
    Entries kept;
    for (Entry& entry : moved) {
        const ModelIndex old = entry->index;
        m_registry.erase(old);
        entry->index = vertical ? index(old.row() + count, old.column(), parent)
                                : index(old.row(), old.column() + count, parent);
        if (!entry->index.isValid()) {
            if (vertical)
                getLogger().error("Inserted row is invalid: old {} -> new {} column {}", old.row(),
                                  old.row() + count, old.column());
            else
                getLogger().error("Inserted column is invalid: old {} -> new {} row {}", old.column(),
                                  old.column() + count, old.row());
        } else {
            kept.push_back(std::move(entry));
        }
    }
    storeEntries(kept);
}

void ModelBase::beginInsertRows(const ModelIndex& parent, int first, int last) {
    rowsAboutToBeInserted.emit(parent, first, last);
    beginInsert(parent, first, true);
}

void ModelBase::endInsertRows(const ModelIndex& parent, int first, int last) {
    endInsert(parent, first, last, true);
    rowsInserted.emit(parent, first, last);
}

void ModelBase::beginInsertColumns(const ModelIndex& parent, int first, int last) {
    columnsAboutToBeInserted.emit(parent, first, last);
    beginInsert(parent, first, false);
}

void ModelBase::endInsertColumns(const ModelIndex& parent, int first, int last) {
    endInsert(parent, first, last, false);
    columnsInserted.emit(parent, first, last);
}

// --- Removal

void ModelBase::beginRemove(const ModelIndex& parent, int first, int last, bool vertical) {
    Entries moved;
    Entries invalidated;
    for (const auto& [index, entry] : m_registry) {
        ModelIndex x = index;
        while (x.isValid()) {
            const ModelIndex up = x.parent();
            if (up == parent) {
                const int pos = position(x, vertical);
                if (x == index && pos > last)
                    moved.push_back(entry);
                else if (pos >= first && pos <= last)
                    invalidated.push_back(entry);
                break;
            }
            x = up;
        }
    }
    m_moved.push_back(std::move(moved));
    m_invalidated.push_back(std::move(invalidated));
}

void ModelBase::endRemove(const ModelIndex& parent, int first, int last, bool vertical) {
    if (m_moved.empty() || m_invalidated.empty())
        return;
    const int count = last - first + 1;
    Entries moved = std::move(m_moved.back());
    m_moved.pop_back();
    Entries kept;
    for (Entry& entry : moved) {
        const ModelIndex old = entry->index;
        m_registry.erase(old);
        entry->index = vertical ? index(old.row() - count, old.column(), parent)
                                : index(old.row(), old.column() - count, parent);
        if (!entry->index.isValid()) {
            if (vertical)
                getLogger().error("Removed row is invalid: old {} -> new {} column {}", old.row(),
                                  old.row() - count, old.column());
            else
                getLogger().error("Removed column is invalid: old {} -> new {} row {}", old.column(),
                                  old.column() - count, old.row());
        } else {
            kept.push_back(std::move(entry));
        }
    }
    Entries invalidated = std::move(m_invalidated.back());
    m_invalidated.pop_back();
    for (Entry& entry : invalidated) {
        m_registry.erase(entry->index);
        entry->index = ModelIndex();
    }
    storeEntries(kept);
}

void ModelBase::beginRemoveRows(const ModelIndex& parent, int first, int last) {
    rowsAboutToBeRemoved.emit(parent, first, last);
    beginRemove(parent, first, last, true);
}

void ModelBase::endRemoveRows(const ModelIndex& parent, int first, int last) {
    endRemove(parent, first, last, true);
    rowsRemoved.emit(parent, first, last);
}

void ModelBase::beginRemoveColumns(const ModelIndex& parent, int first, int last) {
    columnsAboutToBeRemoved.emit(parent, first, last);
    beginRemove(parent, first, last, false);
}

void ModelBase::endRemoveColumns(const ModelIndex& parent, int first, int last) {
    endRemove(parent, first, last, false);
    columnsRemoved.emit(parent, first, last);
}

// --- Moves

bool ModelBase::allowMove(const ModelIndex& sourceParent, int first, int last,
                          const ModelIndex& destinationParent, int destinationChild, bool vertical) const {
    if (sourceParent.isValid() && sourceParent.model() != this)
        return false;
    if (destinationParent.isValid() && destinationParent.model() != this)
        return false;
    if (sourceParent == destinationParent)
        return !(first <= destinationChild && destinationChild <= last + 1);
    ModelIndex current = destinationParent;
    int pos = position(destinationParent, vertical);
    while (current != sourceParent) {
        if (!current.isValid())
            return true;
        pos = position(current, vertical);
        current = current.parent();
    }
    return !(first <= pos && pos <= last);
}

bool ModelBase::beginMove(const ModelIndex& sourceParent, int first, int last,
                          const ModelIndex& destinationParent, int destinationChild, bool vertical) {
    if (!allowMove(sourceParent, first, last, destinationParent, destinationChild, vertical))
        return false;
    (vertical ? rowsAboutToBeMoved : columnsAboutToBeMoved)
        .emit(sourceParent, first, last, destinationParent, destinationChild);
    m_changes.push_back({sourceParent.isValid() && position(sourceParent, vertical) >= destinationChild &&
                             sourceParent.parent() == destinationParent,
                         first, last, sourceParent});
    m_changes.push_back({destinationParent.isValid() && position(destinationParent, vertical) >= last &&
                             destinationParent.parent() == sourceParent,
                         destinationChild, destinationChild + (last - first), destinationParent});
    const bool sameParent = sourceParent == destinationParent;
    Entries explicitly;
    Entries inSource;
    Entries destination;
    for (const auto& [index, entry] : m_registry) {
        if (!index.isValid())
            continue;
        const int pos = position(index, vertical);
        const ModelIndex up = index.parent();
        if (up != sourceParent && up != destinationParent)
            continue;
        if (!sameParent && up == destinationParent) {
            if (pos >= destinationChild)
                destination.push_back(entry);
            continue;
        }
        if (sameParent) {
            if (destinationChild >= first) {
                if (pos < first)
                    continue;
            } else if (pos < destinationChild) {
                continue;
            }
            if (pos > last && pos >= destinationChild)
                continue;
        } else if (pos < first) {
            continue;
        }
        if (pos >= first && pos <= last)
            explicitly.push_back(entry);
        else
            inSource.push_back(entry);
    }
    m_moved.push_back(std::move(explicitly));
    m_moved.push_back(std::move(inSource));
    m_moved.push_back(std::move(destination));
    return true;
}

void ModelBase::endMove(bool vertical) {
    if (m_changes.size() < 2 || m_moved.size() < 3)
        return;
    const Change d = m_changes.back();
    m_changes.pop_back();
    const Change s = m_changes.back();
    m_changes.pop_back();
    const int count = s.last - s.first + 1;
    ModelIndex adjustedDestination = d.parent;
    if (d.needsAdjust)
        adjustedDestination =
            vertical ? createIndex(d.parent.row() - count, d.parent.column(), d.parent.internalId())
                     : createIndex(d.parent.row(), d.parent.column() - count, d.parent.internalId());
    ModelIndex adjustedSource = s.parent;
    if (s.needsAdjust)
        adjustedSource = vertical
                             ? createIndex(s.parent.row() + count, s.parent.column(), s.parent.internalId())
                             : createIndex(s.parent.row(), s.parent.column() + count, s.parent.internalId());

    Entries destination = std::move(m_moved.back());
    m_moved.pop_back();
    Entries inSource = std::move(m_moved.back());
    m_moved.pop_back();
    Entries explicitly = std::move(m_moved.back());
    m_moved.pop_back();
    const bool sameParent = adjustedSource == adjustedDestination;
    const int first = s.first;
    const int last = s.last;
    const int destinationChild = d.first;
    const int explicitChange =
        sameParent && destinationChild >= first ? destinationChild - last - 1 : destinationChild - first;
    const int inSourceChange = sameParent && destinationChild < first ? count : -count;
    movePersistentIndexes(explicitly, explicitChange, adjustedDestination, vertical);
    movePersistentIndexes(inSource, inSourceChange, adjustedSource, vertical);
    movePersistentIndexes(destination, count, adjustedDestination, vertical);
}

void ModelBase::movePersistentIndexes(const Entries& entries, int change, const ModelIndex& parent,
                                      bool vertical) {
    Entries kept;
    for (const Entry& entry : entries) {
        const ModelIndex old = entry->index;
        const int row = vertical ? old.row() + change : old.row();
        const int column = vertical ? old.column() : old.column() + change;
        if (const auto it = m_registry.find(old); it != m_registry.end() && it->second == entry)
            m_registry.erase(it);
        entry->index = index(row, column, parent);
        if (!entry->index.isValid())
            getLogger().error("movePersistentIndexes(): Invalid index at {}:{}", row, column);
        else
            kept.push_back(entry);
    }
    storeEntries(kept);
}

bool ModelBase::beginMoveRows(const ModelIndex& sourceParent, int first, int last,
                              const ModelIndex& destinationParent, int destinationChild) {
    return beginMove(sourceParent, first, last, destinationParent, destinationChild, true);
}

void ModelBase::endMoveRows(const ModelIndex& sourceParent, int first, int last,
                            const ModelIndex& destinationParent, int destinationChild) {
    endMove(true);
    rowsMoved.emit(sourceParent, first, last, destinationParent, destinationChild);
}

bool ModelBase::beginMoveColumns(const ModelIndex& sourceParent, int first, int last,
                                 const ModelIndex& destinationParent, int destinationChild) {
    return beginMove(sourceParent, first, last, destinationParent, destinationChild, false);
}

void ModelBase::endMoveColumns(const ModelIndex& sourceParent, int first, int last,
                               const ModelIndex& destinationParent, int destinationChild) {
    endMove(false);
    columnsMoved.emit(sourceParent, first, last, destinationParent, destinationChild);
}

// --- Reset, layout and data

void ModelBase::beginResetModel() {
    modelAboutToBeReset.emit();
}

void ModelBase::endResetModel() {
    invalidatePersistentIndexes();
    modelReset.emit();
}

void ModelBase::emitDataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight) {
    dataChanged.emit(topLeft, bottomRight);
}

void ModelBase::emitLayoutAboutToBeChanged(const Parents& parents) {
    layoutAboutToBeChanged.emit(parents);
}

void ModelBase::emitLayoutChanged(const Parents& parents) {
    layoutChanged.emit(parents);
}

} // namespace F2
