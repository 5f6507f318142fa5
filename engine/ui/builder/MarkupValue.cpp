#include "engine/ui/builder/MarkupValue.h"

#include "engine/ui/models/ModelBase.h"

namespace F2 {

void MarkupValue::add(Part part) {
    if (!m_first)
        m_first = std::move(part);
    else
        m_more.push_back(std::move(part));
}

void MarkupValue::addText(std::string text) {
    Part part;
    part.text = std::move(text);
    add(std::move(part));
}

void MarkupValue::addPlaceholder(std::string text, std::uint32_t index) {
    Part part;
    part.kind = Part::Placeholder;
    part.text = std::move(text);
    part.placeholderIndex = index;
    add(std::move(part));
    m_hasPlaceholder = true;
}

void MarkupValue::addBinding(std::string columnName, std::string role, std::int64_t columnIndex) {
    Part part;
    part.kind = Part::Binding;
    part.columnName = std::move(columnName);
    part.role = std::move(role);
    part.columnIndex = columnIndex;
    add(std::move(part));
    m_hasBinding = true;
}

std::string MarkupValue::toString() const {
    std::string text;
    for (std::size_t i = 0; i < partCount(); ++i) {
        if (part(i).kind != Part::Binding)
            text += part(i).text;
    }
    return text;
}

void MarkupValue::substitute(const std::vector<std::optional<std::string>>& arguments) {
    if (!m_hasPlaceholder)
        return;
    for (std::size_t i = 0; i < partCount(); ++i) {
        Part& p = partAt(i);
        if (p.kind == Part::Placeholder && p.placeholderIndex < arguments.size())
            p.text = arguments[p.placeholderIndex].value_or(std::string());
    }
}

std::string MarkupValue::evaluate(const ModelIndex& index) const {
    std::string text;
    for (std::size_t i = 0; i < partCount(); ++i)
        text += part(i).kind == Part::Binding ? evaluateBinding(part(i), index) : part(i).text;
    return text;
}

std::string MarkupValue::evaluateBinding(const Part& binding, const ModelIndex& index) {
    if (!index.isValid())
        return {};
    std::int64_t column = -1;
    if (!binding.columnName.empty())
        column = index.model() ? index.model()->columnByName(binding.columnName) : binding.columnIndex;
    else
        column = binding.columnIndex;
    const std::string role = binding.role.empty() ? std::string("display") : binding.role;
    if (column < 0)
        return index.data(role).toString();
    const ModelIndex sibling = index.sibling(index.row(), static_cast<int>(column));
    return sibling.isValid() ? sibling.data(role).toString() : std::string();
}

} // namespace F2
