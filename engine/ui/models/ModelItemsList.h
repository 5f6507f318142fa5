#pragma once

#include "engine/ui/models/ModelList.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace F2 {

// A flat, single-column list whose rows hold values under role names. Sorts stably by the value under
// one role and remembers where each row went in the last sort.
class ModelItemsList : public ModelList {
public:
    // A row: its position before the last sort (-1 in a new row) and a value per role slot the row has.
    // Role names are kept once by the model; a row's first slot lies in the row itself, so reading the
    // usual single role touches no further memory than the value.
    struct Item {
        int position = -1;
        std::optional<ModelValue> first;
        std::vector<std::optional<ModelValue>> more;

        const ModelValue* find(int slot) const;
        void set(int slot, ModelValue value);
    };

    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelValue data(const ModelIndex& index, std::string_view role) const override;
    const ModelValue* dataPointer(const ModelIndex& index, std::string_view role) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    bool hasChildren(const ModelIndex& parent = ModelIndex()) const override;
    // Emits data changed even when the value is unchanged.
    bool setData(const ModelIndex& index, const ModelValue& value, std::string_view role) override;
    bool insertRows(int row, int count, const ModelIndex& parent = ModelIndex()) override;
    bool removeRows(int row, int count, const ModelIndex& parent = ModelIndex()) override;
    bool moveRows(const ModelIndex& sourceParent, int sourceRow, int count,
                  const ModelIndex& destinationParent, int destinationChild) override;
    void clear() override;
    // Column 0 only, by the sort role; announced as a layout change with no parents.
    void sort(int column, SortOrder order) override;
    int sortedRow(int row, const ModelIndex& parent) const override;

    void setSortRole(std::string_view role) { m_sortRole = role; }
    const std::string& sortRole() const { return m_sortRole; }
    // Replace all rows by one row per text (or value) under the role.
    void setTexts(const std::vector<std::string>& texts, std::string_view role);
    void setValues(const std::vector<ModelValue>& values, std::string_view role);
    // In row order, for rows that have the role.
    std::vector<std::string> textsForRole(std::string_view role) const;
    std::vector<ModelValue> valuesForRole(std::string_view role) const;

private:
    const Item* itemAt(const ModelIndex& index) const;
    // The slot of a role name; -1 (find) when no row ever had it.
    int findSlot(std::string_view role) const;
    int slotFor(std::string_view role);

    std::vector<Item> m_rows;
    std::vector<std::string> m_roles;
    std::vector<int> m_sortMapping;
    std::string m_sortRole = "display";
};

} // namespace F2
