#include "app/shell/RoleSortFilterProxy.h"

#include <algorithm>
#include <cctype>

namespace F2 {

namespace {

char lowered(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

RoleSortFilterProxy::RoleSortFilterProxy(std::shared_ptr<ModelBase> source, std::string sortRole,
                                         std::string filterRole)
    : ModelSortFilterProxy(std::move(source))
    , m_sortRole(std::move(sortRole))
    , m_filterRole(std::move(filterRole)) {}

void RoleSortFilterProxy::setFilterText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
    if (lower == m_filterText)
        return;
    m_filterText = std::move(lower);
    invalidateFilter();
}

void RoleSortFilterProxy::setHeaderData(int section, const std::string& role, ModelValue value) {
    m_header[{section, role}] = std::move(value);
    headerDataChanged.emit(section, section);
}

ModelValue RoleSortFilterProxy::headerData(int section, std::string_view role) const {
    const auto found = m_header.find(std::make_pair(section, std::string(role)));
    return found == m_header.end() ? ModelSortFilterProxy::headerData(section, role) : found->second;
}

bool RoleSortFilterProxy::filterAcceptsRow(int sourceRow, const ModelIndex& sourceParent) const {
    if (m_filterText.empty())
        return true;
    const ModelBase* source = sourceModel();
    if (!source)
        return false;
    const std::string text = source->data(source->index(sourceRow, 0, sourceParent), m_filterRole).toString();
    const auto found = std::search(text.begin(), text.end(), m_filterText.begin(), m_filterText.end(),
                                   [](char a, char b) { return lowered(a) == b; });
    return found != text.end();
}

const ModelValue* RoleSortFilterProxy::sortValue(const ModelIndex& index, ModelValue& scratch) const {
    const ModelBase* source = sourceModel();
    if (!source)
        return &scratch;
    // The list models hand out their stored values; others answer by copy.
    if (const ModelValue* held = source->dataPointer(index, m_sortRole))
        return held;
    scratch = source->data(index, m_sortRole);
    if (scratch.isEmpty())
        scratch = source->data(index, "display");
    return &scratch;
}

bool RoleSortFilterProxy::lessThan(const ModelIndex& left, const ModelIndex& right) const {
    ModelValue a;
    ModelValue b;
    return ModelValue::compare(*sortValue(left, a), *sortValue(right, b)) < 0;
}

} // namespace F2
