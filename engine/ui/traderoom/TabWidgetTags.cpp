#include "engine/ui/traderoom/TabWidgetTags.h"

#include "engine/ui/traderoom/TemplatePanel.h"

namespace F2 {

void registerTabWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        TemplatePanel::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
