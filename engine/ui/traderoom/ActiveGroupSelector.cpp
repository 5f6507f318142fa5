#include "engine/ui/traderoom/ActiveGroupSelector.h"

#include "engine/base/Logger.h"
#include "engine/ui/controls/ControlParts.h"

namespace F2 {

ActiveGroupSelector::ActiveGroupSelector() {
    registerTrackedDrawing<ActiveGroupSelector>();
    getLogger().warn(
        "active_group_selector: the asset groups come with the asset selector; the combo box stays "
        "empty");
}

ActiveGroupSelector::~ActiveGroupSelector() = default;

void ActiveGroupSelector::registerClass() {
    static const bool done = [] {
        New::ComboBox::registerClass();
        ElementClassInfo& record = registerElementClass<ActiveGroupSelector>(kTag);
        record.base = &elementClassInfo<New::ComboBox>();
        record.attributes = &New::ComboBox::attributeTable();
        UIBuilder::registerElementFactory(
            kTag, +[]() -> UIControl* { return new ActiveGroupSelector(); });
        return true;
    }();
    (void)done;
}

} // namespace F2
