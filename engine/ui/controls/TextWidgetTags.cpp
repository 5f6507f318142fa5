#include "engine/ui/controls/TextWidgetTags.h"

#include "engine/ui/controls/UITextBox.h"

namespace F2 {

void registerTextWidgets() {
    UITextBox::registerClass();
}

} // namespace F2
