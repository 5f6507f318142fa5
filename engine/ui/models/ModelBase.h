#pragma once

#include "engine/base/Signal.h"
#include "engine/text/ModelValue.h"
#include "engine/ui/models/ModelIndex.h"
#include "engine/ui/models/ModelIndexPersistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace F2 {

// The abstract item model. Cells are addressed by ModelIndex and answer ModelValues per role name; every
// change is announced by a begin step (the about-to signal) and an end step (the done signal) that also
// keeps the persistent indexes current. Begin/end pairs nest and close in reverse order. Main thread only.
// Models are shared objects: views, proxies and selections hold them by shared or weak pointer.
class ModelBase {
public:
    enum SortOrder { Ascending = 0, Descending = 1 };
    using Parents = std::vector<ModelIndexPersistent>;

    ModelBase();
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;
    // Expires every persistent index of the model first.
    virtual ~ModelBase();

    signal<void(const ModelIndex&, int, int)> rowsAboutToBeInserted;
    signal<void(const ModelIndex&, int, int)> rowsInserted;
    signal<void(const ModelIndex&, int, int)> rowsAboutToBeRemoved;
    signal<void(const ModelIndex&, int, int)> rowsRemoved;
    signal<void(const ModelIndex&, int, int)> columnsAboutToBeInserted;
    signal<void(const ModelIndex&, int, int)> columnsInserted;
    signal<void(const ModelIndex&, int, int)> columnsAboutToBeRemoved;
    signal<void(const ModelIndex&, int, int)> columnsRemoved;
    signal<void(const ModelIndex&, int, int, const ModelIndex&, int)> rowsAboutToBeMoved;
    signal<void(const ModelIndex&, int, int, const ModelIndex&, int)> rowsMoved;
    signal<void(const ModelIndex&, int, int, const ModelIndex&, int)> columnsAboutToBeMoved;
    signal<void(const ModelIndex&, int, int, const ModelIndex&, int)> columnsMoved;
    signal<void()> modelAboutToBeReset;
    signal<void()> modelReset;
    signal<void(const Parents&)> layoutAboutToBeChanged;
    signal<void(const Parents&)> layoutChanged;
    signal<void(const ModelIndex&, const ModelIndex&)> dataChanged;
    // Header sections first..last.
    signal<void(int, int)> headerDataChanged;

    virtual ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const = 0;
    virtual ModelValue data(const ModelIndex& index, std::string_view role) const = 0;
    // The stored value of a cell's role without a copy, for models that keep values; null when the model
    // keeps none for it (data() then answers). Lets comparisons run without copying values.
    virtual const ModelValue* dataPointer(const ModelIndex& index, std::string_view role) const {
        return nullptr;
    }
    virtual ModelValue headerData(int section, std::string_view role) const;
    virtual ModelIndex parent(const ModelIndex& index) const { return ModelIndex(); }
    virtual ModelIndex sibling(int row, int column, const ModelIndex& index) const {
        return this->index(row, column, parent(index));
    }
    virtual int rowCount(const ModelIndex& parent = ModelIndex()) const = 0;
    virtual int columnCount(const ModelIndex& parent = ModelIndex()) const = 0;
    // Asks columnCount only when there is a row.
    virtual bool hasChildren(const ModelIndex& parent = ModelIndex()) const;
    virtual bool setData(const ModelIndex& index, const ModelValue& value, std::string_view role);
    virtual bool insertRows(int row, int count, const ModelIndex& parent = ModelIndex());
    virtual bool removeRows(int row, int count, const ModelIndex& parent = ModelIndex());
    virtual bool insertColumns(int column, int count, const ModelIndex& parent = ModelIndex());
    virtual bool removeColumns(int column, int count, const ModelIndex& parent = ModelIndex());
    virtual bool moveRows(const ModelIndex& sourceParent, int sourceRow, int count,
                          const ModelIndex& destinationParent, int destinationChild);
    virtual bool moveColumns(const ModelIndex& sourceParent, int sourceColumn, int count,
                             const ModelIndex& destinationParent, int destinationChild);
    // Concrete models drop their content between beginResetModel and endResetModel.
    virtual void clear() {}
    virtual bool canFetchMore(const ModelIndex& parent) const { return false; }
    virtual void fetchMore(const ModelIndex& parent) {}
    virtual void sort(int column, SortOrder order) {}
    // Where the last sort put the row that stood at `row` before it; -1 when unknown.
    virtual int sortedRow(int row, const ModelIndex& parent) const { return -1; }
    // The registry entry for the index (created on first use), its count raised by one.
    virtual std::shared_ptr<ModelIndexPersistentData> persistentData(const ModelIndex& index);
    // The column that markup bindings name; -1 when no column has that name.
    virtual int columnByName(std::string_view name) const { return -1; }

    ModelIndex topLeftIndex() const { return createIndex(0, 0); }
    bool checkIndex(const ModelIndex& index) const {
        return index.row() >= 0 && index.column() >= 0 && index.model() == this;
    }
    bool hasIndex(int row, int column, const ModelIndex& parent = ModelIndex()) const;
    bool insertRow(int row, const ModelIndex& parent = ModelIndex()) { return insertRows(row, 1, parent); }

    // Re-keys the registry entries of `from` to the indexes of `to` (lists of equal length).
    void changePersistentIndexList(const std::vector<ModelIndex>& from, const std::vector<ModelIndex>& to);
    // The registered entry with its count raised, or empty.
    std::shared_ptr<ModelIndexPersistentData> findPersistentData(const ModelIndex& index);
    void releasePersistentData(const std::shared_ptr<ModelIndexPersistentData>& entry);
    void invalidatePersistentIndexes();
    bool hasPersistentIndexes() const { return !m_registry.empty(); }
    std::vector<ModelIndex> persistentIndexList() const;

protected:
    ModelIndex createIndex(int row, int column, std::uintptr_t id = 0) const {
        ModelIndex made;
        made.m_row = row;
        made.m_column = column;
        made.m_id = id;
        made.m_model = this;
        return made;
    }
    template <typename T> ModelIndex createIndex(int row, int column, T* pointer) const {
        return createIndex(row, column, reinterpret_cast<std::uintptr_t>(pointer));
    }

    void beginInsertRows(const ModelIndex& parent, int first, int last);
    void endInsertRows(const ModelIndex& parent, int first, int last);
    void beginRemoveRows(const ModelIndex& parent, int first, int last);
    void endRemoveRows(const ModelIndex& parent, int first, int last);
    void beginInsertColumns(const ModelIndex& parent, int first, int last);
    void endInsertColumns(const ModelIndex& parent, int first, int last);
    void beginRemoveColumns(const ModelIndex& parent, int first, int last);
    void endRemoveColumns(const ModelIndex& parent, int first, int last);
    // False (nothing emitted) for a move onto itself, into itself or across models.
    bool beginMoveRows(const ModelIndex& sourceParent, int first, int last,
                       const ModelIndex& destinationParent, int destinationChild);
    void endMoveRows(const ModelIndex& sourceParent, int first, int last, const ModelIndex& destinationParent,
                     int destinationChild);
    bool beginMoveColumns(const ModelIndex& sourceParent, int first, int last,
                          const ModelIndex& destinationParent, int destinationChild);
    void endMoveColumns(const ModelIndex& sourceParent, int first, int last,
                        const ModelIndex& destinationParent, int destinationChild);
    void beginResetModel();
    void endResetModel();
    void emitDataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight);
    void emitLayoutAboutToBeChanged(const Parents& parents);
    void emitLayoutChanged(const Parents& parents);

private:
    using Entry = std::shared_ptr<ModelIndexPersistentData>;
    using Entries = std::vector<Entry>;
    struct Change {
        bool needsAdjust = false;
        int first = -1;
        int last = -1;
        ModelIndex parent;
    };

    void beginInsert(const ModelIndex& parent, int first, bool vertical);
    void endInsert(const ModelIndex& parent, int first, int last, bool vertical);
    void beginRemove(const ModelIndex& parent, int first, int last, bool vertical);
    void endRemove(const ModelIndex& parent, int first, int last, bool vertical);
    bool allowMove(const ModelIndex& sourceParent, int first, int last, const ModelIndex& destinationParent,
                   int destinationChild, bool vertical) const;
    bool beginMove(const ModelIndex& sourceParent, int first, int last, const ModelIndex& destinationParent,
                   int destinationChild, bool vertical);
    void endMove(bool vertical);
    void movePersistentIndexes(const Entries& entries, int change, const ModelIndex& parent, bool vertical);
    void storeEntries(const Entries& entries);

    std::unordered_map<ModelIndex, Entry, ModelIndexHash> m_registry;
    std::vector<Entries> m_moved;
    std::vector<Entries> m_invalidated;
    std::vector<Change> m_changes;
};

// Application models that markup binds by name (bindAppModel). The first model registered under a name
// stays; a null model removes the name.
void registerAppModel(const std::string& name, std::shared_ptr<ModelBase> model);
std::shared_ptr<ModelBase> findAppModel(const std::string& name);

} // namespace F2
