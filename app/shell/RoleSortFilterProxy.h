#pragma once

#include "engine/ui/models/ModelSortFilterProxy.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace F2 {

// A sort-filter proxy that orders the rows of every level by the values under one role of the sorted column
// (the cells' "display" where they have none), keeps the rows whose column-0 text under the filter role
// contains the filter text (ignoring ASCII case; an empty text keeps every row), and answers header data set
// on it before asking its source. Main thread only.
class RoleSortFilterProxy final : public ModelSortFilterProxy {
public:
    RoleSortFilterProxy(std::shared_ptr<ModelBase> source, std::string sortRole, std::string filterRole);

    // Filters again at once when the text differs.
    void setFilterText(std::string_view text);
    const std::string& filterText() const { return m_filterText; }

    void setHeaderData(int section, const std::string& role, ModelValue value);
    ModelValue headerData(int section, std::string_view role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const ModelIndex& sourceParent) const override;
    bool lessThan(const ModelIndex& left, const ModelIndex& right) const override;

private:
    const ModelValue* sortValue(const ModelIndex& index, ModelValue& scratch) const;

    std::string m_sortRole;
    std::string m_filterRole;
    // Lower-cased.
    std::string m_filterText;
    std::map<std::pair<int, std::string>, ModelValue, std::less<>> m_header;
};

} // namespace F2
