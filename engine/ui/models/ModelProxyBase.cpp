#include "engine/ui/models/ModelProxyBase.h"

#include "engine/ui/models/ModelEmpty.h"

namespace F2 {

ModelProxyBase::ModelProxyBase()
    : m_source(ModelEmpty::instance()) {}

ModelValue ModelProxyBase::data(const ModelIndex& index, std::string_view role) const {
    return m_source->data(mapToSource(index), role);
}

ModelValue ModelProxyBase::headerData(int section, std::string_view role) const {
    return m_source->headerData(section, role);
}

ModelIndex ModelProxyBase::sibling(int row, int column, const ModelIndex& index) const {
    return this->index(row, column, index.parent());
}

bool ModelProxyBase::hasChildren(const ModelIndex& parent) const {
    return m_source->hasChildren(mapToSource(parent));
}

bool ModelProxyBase::setData(const ModelIndex& index, const ModelValue& value, std::string_view role) {
    return m_source->setData(mapToSource(index), value, role);
}

bool ModelProxyBase::canFetchMore(const ModelIndex& parent) const {
    return m_source->canFetchMore(mapToSource(parent));
}

void ModelProxyBase::fetchMore(const ModelIndex& parent) {
    m_source->fetchMore(mapToSource(parent));
}

void ModelProxyBase::sort(int column, SortOrder order) {
    m_source->sort(column, order);
}

void ModelProxyBase::setSourceModel(std::shared_ptr<ModelBase> model) {
    if (model == m_source)
        return;
    if (!model) {
        if (m_source == ModelEmpty::instance())
            return;
        model = ModelEmpty::instance();
    }
    m_source = std::move(model);
    sourceModelChanged.emit();
}

ModelBase* ModelProxyBase::sourceModel() const {
    return m_source == ModelEmpty::instance() ? nullptr : m_source.get();
}

bool ModelProxyBase::isSourceModel(const ModelBase* model) const {
    return model == m_source.get() || (!model && m_source == ModelEmpty::instance());
}

void ModelProxyBase::storeLayoutChange() {
    if (!hasPersistentIndexes())
        return;
    const std::vector<ModelIndex> indexes = persistentIndexList();
    m_layoutPairs.reserve(indexes.size());
    for (const ModelIndex& proxy : indexes)
        m_layoutPairs.emplace_back(ModelIndexPersistent(mapToSource(proxy)), proxy);
}

void ModelProxyBase::applyLayoutChange() {
    if (m_layoutPairs.empty())
        return;
    for (const auto& [source, proxy] : m_layoutPairs) {
        const ModelIndex moved = mapFromSource(source.index());
        if (moved.isValid()) {
            m_layoutOld.push_back(proxy);
            m_layoutNew.push_back(moved);
        }
    }
    changePersistentIndexList(m_layoutOld, m_layoutNew);
    m_layoutPairs.clear();
    m_layoutOld.clear();
    m_layoutNew.clear();
}

} // namespace F2
