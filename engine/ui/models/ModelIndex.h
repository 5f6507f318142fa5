#pragma once

#include "engine/text/ModelValue.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace F2 {

class ModelBase;

// A cell of a model: row, column, an internal pointer (or id) the model chose, and the model. Valid when
// row and column are not negative and the model is set; the internal pointer is never dereferenced here.
class ModelIndex {
public:
    ModelIndex() = default;

    bool isValid() const { return m_row >= 0 && m_column >= 0 && m_model; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    std::uintptr_t internalId() const { return m_id; }
    void* internalPointer() const { return reinterpret_cast<void*>(m_id); }
    const ModelBase* model() const { return m_model; }

    // The model's data for the role of that name; empty without a model.
    ModelValue data(std::string_view role) const;
    // The model's parent of this index; invalid without a model.
    ModelIndex parent() const;
    // This index when row and column are its own, else the model's sibling; invalid without a model.
    ModelIndex sibling(int row, int column) const;
    ModelIndex child(int row, int column) const;

    bool operator==(const ModelIndex& other) const {
        return m_row == other.m_row && m_column == other.m_column && m_id == other.m_id &&
               m_model == other.m_model;
    }
    bool operator!=(const ModelIndex& other) const { return !(*this == other); }

private:
    friend class ModelBase;
    int m_column = -1;
    int m_row = -1;
    std::uintptr_t m_id = 0;
    const ModelBase* m_model = nullptr;
};

// Column, row and internal pointer, each FNV-1a hashed over 8 bytes and mixed; the model is not hashed.
struct ModelIndexHash {
    std::size_t operator()(const ModelIndex& index) const;
};

} // namespace F2
