#include "engine/ui/forms/FormWidgetTags.h"

#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/LeanListbox.h"
#include "engine/ui/forms/UISelectorPicker.h"
#include "engine/ui/layout/ElementClassRegistry.h"

namespace F2 {

void registerFormWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        // The base classes have no attributes of their own; their records lead to the control's.
        elementClassInfo<New::ItemsControl>().base = &elementClassInfo<UIControl>();
        elementClassInfo<New::Selector>().base = &elementClassInfo<New::ItemsControl>();
        elementClassInfo<Dfc::View>().base = &elementClassInfo<UIElement>();
        New::ComboBox::registerClass();
        New::LeanListbox::registerClass();
        UISelectorPicker<Color>::registerClass();
        UISelectorPicker<float>::registerClass();
        UISelectorPicker<int>::registerClass();
        UISelectorPicker<std::string>::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
