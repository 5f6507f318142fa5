#include "engine/ui/treeview/ViewFactoryTreeCell.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/itemviews/ItemRoleBinding.h"

namespace F2 {

UIElement* ViewFactoryTreeCell::newElement() {
    return new UIElement();
}

void ViewFactoryTreeCell::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    applyItemText(element, request.index);
    // The column decides the width, not the text.
    element->setWidthMode(SizeFixed);
    element->setSize(request.cellSize.x, request.cellSize.y > 0.0f ? request.cellSize.y : kDefaultHeight);
}

} // namespace F2
