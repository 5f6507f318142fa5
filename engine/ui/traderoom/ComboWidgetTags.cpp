#include "engine/ui/traderoom/ComboWidgetTags.h"

#include "engine/ui/forms/FormWidgetTags.h"
#include "engine/ui/itemviews/ItemViewTags.h"
#include "engine/ui/traderoom/ActiveGroupSelector.h"
#include "engine/ui/traderoom/ColorPicker.h"
#include "engine/ui/traderoom/ComboBoxWrap.h"
#include "engine/ui/traderoom/MultiselectCombobox.h"
#include "engine/ui/traderoom/ScrollingText.h"
#include "engine/ui/traderoom/ShapeItem.h"
#include "engine/ui/traderoom/TimeSelector.h"

namespace F2 {

void registerComboWidgets() {
    static const bool done = [] {
        registerFormWidgets();
        registerItemViews();
        ComboBoxWrap::registerClass();
        MultiselectCombobox::registerClass();
        ColorPicker::registerClass();
        ShapeItem::registerClass();
        // The time selector's slot rows slide their texts.
        ScrollingText::registerClass();
        TimeSelector::registerClass();
        ActiveGroupSelector::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
