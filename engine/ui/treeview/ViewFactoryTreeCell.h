#pragma once

#include "engine/ui/itemviews/ViewFactoryBase.h"

namespace F2 {

// The tree's default cells: plain elements showing the item's text, exactly as wide as their column and as
// high as their row, or 24 units while the row has no height yet, so that the first row measured by simple
// measuring has a height to give every row.
class ViewFactoryTreeCell : public ViewFactoryBase {
public:
    static constexpr float kDefaultHeight = 24.0f;

protected:
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
    UIElement* newElement() override;
};

} // namespace F2
