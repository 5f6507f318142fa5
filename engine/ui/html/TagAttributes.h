#pragma once

#include <string_view>

namespace F2::html {

class TagBase;

// Applies one attribute of the HTML to a new tag through the fixed attribute table: "width" and "height"
// size the box in both states, "id", "class" and "href" are stored, the media attributes reach media tags
// (and do nothing on others). A name outside the table is ignored, and logged as
// "Unsupported attribute: {}" while unsupported names are logged. The style attribute and an empty name are
// skipped.
void applyTagAttribute(TagBase& tag, std::string_view name, std::string_view value);

} // namespace F2::html
