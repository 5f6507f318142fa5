#pragma once

#include "engine/ui/html/Forward.h"

#include <string_view>

namespace F2::html {

class StyleClass;

// Fills both style states of a new tag, later sources winning: the built-in defaults of its type, the
// structure rules, the class table's "*", tag-name and tag-name ":hover" classes, the tag's class
// attribute (and ":hover"), then its inline style. `inlineStyles` is null for the root.
void applyStyles(TagBase& tag, const PropertyMap* inlineStyles, const CssSelector& classes);

// One property into one style state: a name outside the 29 of the property table is skipped (logged as
// "Unsupported style: {}" while unsupported names are logged). Returns whether the name is known.
bool applyStyleProperty(StyleClass& style, std::string_view name, std::string_view value);

} // namespace F2::html
