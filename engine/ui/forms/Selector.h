#pragma once

#include "engine/ui/forms/ItemsControl.h"

#include <vector>

namespace F2::New {

// An items control with a selection of item indexes (the controls here keep at most one).
class Selector : public ItemsControl {
public:
    Selector();
    ~Selector() override;

    Event<unsigned int> selected;
    Event<> selectionCleared;

    // Empties a non-empty selection and raises selectionCleared.
    void clearSelection();
    // Clears, then selects the index when it is below the item count and raises selected.
    void select(unsigned int index);
    // The selection without the indexes at or past the item count.
    const std::vector<unsigned int>& validSelection();
    const std::vector<unsigned int>& selection() const { return m_selection; }

    void onItemsReplaced() override { clearSelection(); }

protected:
    std::vector<unsigned int> m_selection;
};

} // namespace F2::New
