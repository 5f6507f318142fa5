#include "engine/ui/itemviews/ItemViewTags.h"

#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/itemviews/ViewFrame.h"
#include "engine/ui/itemviews/ViewItemsList.h"

namespace F2 {

void registerItemViews() {
    ViewItemsList::registerClass();
    ViewFrame::registerClass();
    ViewComboBox::registerClass();
}

} // namespace F2
