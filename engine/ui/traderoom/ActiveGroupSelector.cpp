#include "engine/ui/traderoom/ActiveGroupSelector.h"

#include "engine/base/Logger.h"
#include "engine/ui/traderoom/ComboBoxClass.h"

namespace F2 {

ActiveGroupSelector::ActiveGroupSelector() {
    registerTrackedDrawing<ActiveGroupSelector>();
    getLogger().warn(
        "active_group_selector: the asset groups come with the asset selector; the combo box stays "
        "empty");
}

ActiveGroupSelector::~ActiveGroupSelector() = default;

void ActiveGroupSelector::registerClass() {
    static const bool done =
        (registerComboBoxClass<ActiveGroupSelector>(kTag, New::ComboBox::attributeTable()), true);
    (void)done;
}

} // namespace F2
