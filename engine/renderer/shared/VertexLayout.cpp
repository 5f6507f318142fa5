#include "engine/renderer/shared/VertexLayout.h"

#include <algorithm>

namespace F2::renderer::shared {

bool VertexLayout::sameAs(const Slots& other) const {
    if (m_slots.size() != other.size())
        return false;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (!std::is_permutation(m_slots[i].begin(), m_slots[i].end(), other[i].begin(), other[i].end()))
            return false;
    }
    return true;
}

} // namespace F2::renderer::shared
