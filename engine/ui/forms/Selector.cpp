#include "engine/ui/forms/Selector.h"

#include <algorithm>

namespace F2::New {

Selector::Selector() = default;

Selector::~Selector() = default;

void Selector::clearSelection() {
    if (m_selection.empty())
        return;
    m_selection.clear();
    selectionCleared.fire();
}

void Selector::select(unsigned int index) {
    clearSelection();
    if (index >= itemCount())
        return;
    m_selection.push_back(index);
    selected.fire(index);
}

const std::vector<unsigned int>& Selector::validSelection() {
    const std::size_t count = itemCount();
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [count](unsigned int index) { return index >= count; }),
                      m_selection.end());
    return m_selection;
}

} // namespace F2::New
