#include "engine/ui/controls/ScrollWidgetTags.h"

#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIHsvPicker.h"
#include "engine/ui/controls/UIScrollBarNew.h"
#include "engine/ui/controls/UIScrollView.h"
#include "engine/ui/controls/UISectionList.h"
#include "engine/ui/controls/UISlider.h"

namespace F2 {

void registerScrollWidgets() {
    UIHsvPicker::registerClass();
    UIDraggable::registerClass();
    UIScrollView::registerClass();
    UIScrollBarNew::registerClass();
    UISectionList::registerClass();
    UISlider::registerClass();
}

} // namespace F2
