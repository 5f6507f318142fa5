#include "engine/ui/itemviews/ViewProcessingBase.h"

#include "engine/ui/models/ModelIndex.h"

namespace F2 {

ViewProcessingBase::ViewProcessingBase(Cell firstCell, Cell lastCell, const ModelIndex& parent)
    : m_parent(parent) {
    setRegion(firstCell, lastCell);
}

void ViewProcessingBase::setRegion(Cell firstCell, Cell lastCell) {
    m_firstColumn = firstCell.first;
    m_firstRow = firstCell.second;
    m_lastColumn = lastCell.first;
    m_lastRow = lastCell.second;
}

void ViewProcessingBase::apply(const ModelIndex& index, UIElement* element) {
    if (!index.isValid() || index.parent() != m_parent.index())
        return;
    if (index.column() < m_firstColumn || index.column() > m_lastColumn || index.row() < m_firstRow ||
        index.row() > m_lastRow)
        return;
    process({index.column(), index.row()}, element);
}

} // namespace F2
