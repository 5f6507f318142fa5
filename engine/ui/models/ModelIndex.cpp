#include "engine/ui/models/ModelIndex.h"

#include "engine/ui/models/ModelBase.h"

namespace F2 {

namespace {

std::uint32_t fnv1a64(std::uint64_t value) {
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<std::uint8_t>(value >> (8 * i));
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

std::size_t ModelIndexHash::operator()(const ModelIndex& index) const {
    std::size_t seed = fnv1a64(static_cast<std::uint64_t>(static_cast<std::int64_t>(index.column())));
    const auto mix = [&seed](std::uint32_t h) { seed ^= h + 0x9e3779b9u + (seed << 6) + (seed >> 2); };
    mix(fnv1a64(static_cast<std::uint64_t>(static_cast<std::int64_t>(index.row()))));
    mix(fnv1a64(static_cast<std::uint64_t>(index.internalId())));
    return seed;
}

ModelValue ModelIndex::data(std::string_view role) const {
    if (!m_model)
        return ModelValue();
    return m_model->data(*this, role);
}

ModelIndex ModelIndex::parent() const {
    if (!m_model)
        return ModelIndex();
    return m_model->parent(*this);
}

ModelIndex ModelIndex::sibling(int row, int column) const {
    if (row == m_row && column == m_column)
        return *this;
    if (!m_model)
        return ModelIndex();
    return m_model->sibling(row, column, *this);
}

ModelIndex ModelIndex::child(int row, int column) const {
    if (!m_model)
        return ModelIndex();
    return m_model->index(row, column, *this);
}

} // namespace F2
