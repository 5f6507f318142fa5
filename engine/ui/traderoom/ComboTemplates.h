#pragma once

#include <string>

namespace F2 {

class UIElement;
class UILayout;

// Template building of the combo-box families' rows and headers. Main thread only.

// Applies the template's root style to `element`, builds the template into it and binds the layout's
// names; false, with nothing built, when the template is unknown.
bool buildComboTemplate(UIElement& element, UILayout& layout, const std::string& name);
// Appends to `parent` a new plain element built from the template (even when the template is unknown, so
// that a missing template shows as an empty element) and answers it.
UIElement* appendComboTemplate(UIElement& parent, UILayout& layout, const std::string& name);

} // namespace F2
