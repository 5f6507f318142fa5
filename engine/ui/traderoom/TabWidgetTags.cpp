#include "engine/ui/traderoom/TabWidgetTags.h"

#include "engine/ui/traderoom/ScrollingText.h"
#include "engine/ui/traderoom/TemplatePanel.h"
#include "engine/ui/traderoom/UITabControl.h"
#include "engine/ui/traderoom/UITabPanel.h"

namespace F2 {

void registerTabWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        TemplatePanel::registerClass();
        UITabControl::registerClass();
        UITabPanel::registerClass();
        ScrollingText::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
