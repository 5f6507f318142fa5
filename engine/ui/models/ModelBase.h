#pragma once

#include "engine/base/Signal.h"
#include "engine/text/ModelValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class ModelBase;

// An index into a model: row, column, an internal id the model uses and the model. Valid when row and
// column are not negative and the model is set.
class ModelIndex {
public:
    ModelIndex() = default;

    bool isValid() const { return m_row >= 0 && m_column >= 0 && m_model; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    std::uintptr_t internalId() const { return m_id; }
    const ModelBase* model() const { return m_model; }
    // The same index when row and column are its own, else the model's sibling; invalid without a model.
    ModelIndex sibling(int row, int column) const;
    // The model's data for the role of that name; empty without a model.
    ModelValue data(std::string_view role) const;

    bool operator==(const ModelIndex& other) const {
        return m_row == other.m_row && m_column == other.m_column && m_id == other.m_id &&
               m_model == other.m_model;
    }

private:
    friend class ModelBase;
    int m_row = -1;
    int m_column = -1;
    std::uintptr_t m_id = 0;
    const ModelBase* m_model = nullptr;
};

// The base of item models: indexes, parents, siblings, counts and data by role name, and the data-changed
// signal views and bound elements listen to.
class ModelBase {
public:
    virtual ~ModelBase() = default;

    virtual ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const = 0;
    virtual ModelIndex parent(const ModelIndex& index) const { return ModelIndex(); }
    virtual ModelIndex sibling(int row, int column, const ModelIndex& index) const {
        return this->index(row, column, parent(index));
    }
    virtual int rowCount(const ModelIndex& parent = ModelIndex()) const = 0;
    virtual int columnCount(const ModelIndex& parent = ModelIndex()) const = 0;
    virtual ModelValue data(const ModelIndex& index, std::string_view role) const = 0;
    // -1 when no column has that name.
    virtual int columnByName(std::string_view name) const { return -1; }

    // Top-left and bottom-right of the changed cells.
    signal<void(const ModelIndex&, const ModelIndex&)> dataChanged;

protected:
    ModelIndex createIndex(int row, int column, std::uintptr_t id = 0) const {
        ModelIndex index;
        index.m_row = row;
        index.m_column = column;
        index.m_id = id;
        index.m_model = this;
        return index;
    }
};

// Application models that markup binds by name (bindAppModel).
void registerAppModel(const std::string& name, std::shared_ptr<ModelBase> model);
std::shared_ptr<ModelBase> findAppModel(const std::string& name);

} // namespace F2
