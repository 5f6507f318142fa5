#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/models/ModelBase.h"

#include <memory>
#include <vector>

namespace F2 {

// A one-row model over the tree's model whose cells are the header cells: it passes the model's header
// data through, adds the two sorting marks ("sorting_asc_visible", "sorting_dsc_visible" as the texts
// "true" and "false") and turns header clicks into sorting of the model. Holds its source weakly: once the
// source is gone it has no columns. Main thread only.
class ModelHeader : public ModelBase {
public:
    explicit ModelHeader(const std::shared_ptr<ModelBase>& source);

    signal<void(int, ModelBase::SortOrder)> sortRequested;

    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelValue data(const ModelIndex& index, std::string_view role) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;

    // The sorted column toggles its order; another column starts with the default order (descending).
    void sortByColumn(int column);
    // Sorts the source unless the column says it is not sortable, then tells the header cells.
    void setSort(int column, SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    SortOrder sortOrder() const { return m_sortOrder; }

private:
    std::weak_ptr<ModelBase> m_source;
    int m_sortColumn = -1;
    SortOrder m_sortOrder = Ascending;
    SortOrder m_defaultOrder = Descending;
    bool m_moving = false;
    std::vector<connection> m_connections;
};

} // namespace F2
