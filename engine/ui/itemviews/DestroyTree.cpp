#include "engine/ui/itemviews/DestroyTree.h"

#include "engine/ui/element/UIElement.h"

namespace F2 {

void destroyTree(UIElement* element) {
    if (!element)
        return;
    while (UIElement* child = element->lastChild()) {
        child->removeFromParent();
        destroyTree(child);
    }
    delete element;
}

} // namespace F2
