#pragma once

#include "engine/ui/models/ModelIndex.h"

#include <memory>
#include <string_view>
#include <vector>

namespace F2 {

// One persistently referenced cell: its current index and how many handles registered on it. Owned by the
// model's registry; handles hold it weakly.
struct ModelIndexPersistentData {
    ModelIndex index;
    int count = 0;
};

// A handle that follows a cell across inserts, removals and moves of its model, and expires when the cell
// goes, the model resets or the model is destroyed. An expired handle behaves as an invalid index.
class ModelIndexPersistent {
public:
    ModelIndexPersistent() = default;
    ModelIndexPersistent(const ModelIndex& index); // NOLINT: converts like the index it follows
    ModelIndexPersistent(const ModelIndexPersistent& other);
    ModelIndexPersistent(ModelIndexPersistent&& other) noexcept = default;
    ModelIndexPersistent& operator=(const ModelIndexPersistent& other);
    ModelIndexPersistent& operator=(ModelIndexPersistent&& other) noexcept;
    ModelIndexPersistent& operator=(const ModelIndex& index);
    ~ModelIndexPersistent();

    ModelIndex index() const;
    operator ModelIndex() const { return index(); } // NOLINT
    int row() const;
    int column() const;
    const ModelBase* model() const;
    ModelIndex parent() const { return index().parent(); }
    ModelIndex sibling(int row, int column) const { return index().sibling(row, column); }
    ModelValue data(std::string_view role) const { return index().data(role); }
    bool isValid() const;
    bool hasEntry() const { return !m_data.expired(); }

    bool operator==(const ModelIndexPersistent& other) const;
    bool operator!=(const ModelIndexPersistent& other) const { return !(*this == other); }
    bool operator==(const ModelIndex& other) const;
    bool operator!=(const ModelIndex& other) const { return !(*this == other); }

private:
    void acquire(const ModelIndex& index);
    void release();

    std::weak_ptr<ModelIndexPersistentData> m_data;
};

bool persistentListContains(const std::vector<ModelIndexPersistent>& list,
                            const ModelIndexPersistent& handle);
bool persistentListInsertUnique(std::vector<ModelIndexPersistent>& list, const ModelIndexPersistent& handle);
bool persistentListRemove(std::vector<ModelIndexPersistent>& list, const ModelIndexPersistent& handle);
void persistentListClear(std::vector<ModelIndexPersistent>& list);

} // namespace F2
