#include "engine/ui/traderoom/BlockWidgetTags.h"

#include "engine/ui/rich/UIPreloader.h"
#include "engine/ui/traderoom/UIBoxRoot.h"
#include "engine/ui/traderoom/UIWebImage.h"

namespace F2 {

void registerBlockWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        UIBoxBlockElement::registerClass();
        UIBoxGroupElement::registerClass();
        UIBoxRoot::registerClass();
        // The web image's loading indicator.
        UIPreloader::registerClass();
        UIWebImage::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
