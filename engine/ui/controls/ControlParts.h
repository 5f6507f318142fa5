#pragma once

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/widgets/UIControl.h"

namespace F2 {

class UILayout;

// The part-building sequence of the template controls: when the UI builder resolves the control's template
// name, applies the template's root style to the control, builds the template into it and hands the named
// elements to the layout's bindings. False, with nothing built, when the template is not known.
bool buildControlParts(UIControl& control, UILayout& layout);

// The descendant of that name (depth first) when it is a T, else null; clones find their parts with it.
template <class T> T* findPart(const UIElement& root, const char* name) {
    return dynamic_cast<T*>(root.findChild(name));
}

// A new attribute table that falls back to the control's attributes.
AttributeRegistry* newControlAttributeTable();

// Enters a control class under its markup tag: its class record (tag, creator, the control's record as its
// parent, its attribute table) and, for a class that builds its parts from markup, the control factory whose
// part step the layout reader runs after the element's attributes.
template <class T>
ElementClassInfo& registerControlClass(const char* tag, AttributeRegistry& attributes,
                                       bool buildsFromMarkup) {
    ElementClassInfo& record = registerElementClass<T>(tag);
    record.base = &elementClassInfo<UIControl>();
    record.attributes = &attributes;
    if (buildsFromMarkup)
        UIBuilder::registerElementFactory(tag, +[]() -> UIControl* { return new T(); });
    return record;
}

} // namespace F2
