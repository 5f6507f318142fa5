#include "engine/ui/traderoom/BlockWidgetTags.h"

#include "engine/ui/traderoom/UIBoxRoot.h"

namespace F2 {

void registerBlockWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        UIBoxBlockElement::registerClass();
        UIBoxGroupElement::registerClass();
        UIBoxRoot::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
