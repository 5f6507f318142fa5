#include "engine/ui/treeview/ModelHeader.h"

namespace F2 {

namespace {

const ModelValue& markValue(bool on) {
    static const ModelValue yes(static_cast<const char*>("true"));
    static const ModelValue no(static_cast<const char*>("false"));
    return on ? yes : no;
}

} // namespace

ModelHeader::ModelHeader(const std::shared_ptr<ModelBase>& source)
    : m_source(source) {
    if (!source)
        return;
    m_connections.push_back(source->headerDataChanged.connect(
        [this](int first, int last) { emitDataChanged(createIndex(0, first), createIndex(0, last)); }));
    // The header's columns are the source's top-level columns: their changes are announced here too, so
    // that persistent header indexes follow them.
    m_connections.push_back(
        source->columnsAboutToBeInserted.connect([this](const ModelIndex& parent, int f, int l) {
            if (!parent.isValid())
                beginInsertColumns(ModelIndex(), f, l);
        }));
    m_connections.push_back(source->columnsInserted.connect([this](const ModelIndex& parent, int f, int l) {
        if (!parent.isValid())
            endInsertColumns(ModelIndex(), f, l);
    }));
    m_connections.push_back(
        source->columnsAboutToBeRemoved.connect([this](const ModelIndex& parent, int f, int l) {
            if (!parent.isValid())
                beginRemoveColumns(ModelIndex(), f, l);
        }));
    m_connections.push_back(source->columnsRemoved.connect([this](const ModelIndex& parent, int f, int l) {
        if (!parent.isValid())
            endRemoveColumns(ModelIndex(), f, l);
    }));
    m_connections.push_back(source->columnsAboutToBeMoved.connect(
        [this](const ModelIndex& from, int f, int l, const ModelIndex& to, int at) {
            if (!from.isValid() && !to.isValid())
                m_moving = beginMoveColumns(ModelIndex(), f, l, ModelIndex(), at);
        }));
    m_connections.push_back(source->columnsMoved.connect(
        [this](const ModelIndex& from, int f, int l, const ModelIndex& to, int at) {
            if (m_moving && !from.isValid() && !to.isValid())
                endMoveColumns(ModelIndex(), f, l, ModelIndex(), at);
            m_moving = false;
        }));
    m_connections.push_back(source->modelAboutToBeReset.connect([this] { beginResetModel(); }));
    m_connections.push_back(source->modelReset.connect([this] { endResetModel(); }));
}

ModelIndex ModelHeader::index(int row, int column, const ModelIndex&) const {
    if (row != 0 || column < 0 || column >= columnCount())
        return ModelIndex();
    return createIndex(0, column);
}

ModelValue ModelHeader::data(const ModelIndex& index, std::string_view role) const {
    if (!index.isValid() || index.model() != this)
        return ModelValue();
    const bool sorted = index.column() == m_sortColumn;
    if (role == "sorting_asc_visible")
        return markValue(sorted && m_sortOrder == Ascending);
    if (role == "sorting_dsc_visible")
        return markValue(sorted && m_sortOrder == Descending);
    const std::shared_ptr<ModelBase> source = m_source.lock();
    return source ? source->headerData(index.column(), role) : ModelValue();
}

int ModelHeader::rowCount(const ModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

int ModelHeader::columnCount(const ModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    const std::shared_ptr<ModelBase> source = m_source.lock();
    return source ? source->columnCount(ModelIndex()) : 0;
}

void ModelHeader::sortByColumn(int column) {
    if (column == m_sortColumn)
        setSort(column, m_sortOrder == Ascending ? Descending : Ascending);
    else
        setSort(column, m_defaultOrder);
}

void ModelHeader::setSort(int column, SortOrder order) {
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    const std::shared_ptr<ModelBase> source = m_source.lock();
    if (!source || !source->headerData(column, "header_column_sortable").toBool(true))
        return;
    m_sortOrder = order;
    m_sortColumn = column;
    source->sort(column, order);
    sortRequested.emit(column, order);
    const int last = columnCount() - 1;
    if (last >= 0)
        emitDataChanged(createIndex(0, 0), createIndex(0, last));
}

} // namespace F2
