#pragma once

#include "engine/ui/html/Forward.h"

#include <cstdint>
#include <string>

namespace F2::html {

// The name of a tag type ("p", "a", "h1"; "root" for the root; "" for text, Unknown and numbers outside
// the table): the class-table name the cascade looks up for tags of that type.
const std::string& tagName(std::int32_t tagType);

// The built-in properties every new tag of the type receives in both states, and those for the hover state
// only; null for a type without entry.
const PropertyMap* defaultTagStyles(std::int32_t tagType);
const PropertyMap* hoverTagStyles(std::int32_t tagType);

} // namespace F2::html
