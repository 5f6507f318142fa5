#pragma once

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/forms/ComboBox.h"

namespace F2 {

// Enters a class derived from the small framework's combo box under its markup tag, with the combo box's
// record as its parent and its own attribute table, once per process.
template <class T> void registerComboBoxClass(const char* tag, AttributeRegistry& attributes) {
    New::ComboBox::registerClass();
    ElementClassInfo& record = registerElementClass<T>(tag);
    record.base = &elementClassInfo<New::ComboBox>();
    record.attributes = &attributes;
    UIBuilder::registerElementFactory(
        tag, +[]() -> UIControl* { return new T(); });
}

} // namespace F2
