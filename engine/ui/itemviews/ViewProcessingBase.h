#pragma once

#include "engine/ui/models/ModelIndexPersistent.h"

#include <utility>

namespace F2 {

class ModelIndex;
class UIElement;

// A step a view runs on every element it makes for an item of a region (columns and rows, bounds included)
// under one parent.
class ViewProcessingBase {
public:
    using Cell = std::pair<int, int>; // column, row

    ViewProcessingBase(Cell firstCell, Cell lastCell, const ModelIndex& parent);
    virtual ~ViewProcessingBase() = default;

    void setRegion(Cell firstCell, Cell lastCell);
    // process() for an index inside the region; nothing for others.
    void apply(const ModelIndex& index, UIElement* element);

protected:
    virtual void process(Cell cell, UIElement* element) = 0;

private:
    int m_firstColumn = 0;
    int m_firstRow = 0;
    int m_lastColumn = 0;
    int m_lastRow = 0;
    ModelIndexPersistent m_parent;
};

} // namespace F2
