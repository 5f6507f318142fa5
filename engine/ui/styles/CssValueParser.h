#pragma once

#include "engine/css/CSSValue.h"

#include <cstddef>

namespace F2::ui::styles {

// The parsing behind core::css::parseValue: the text is read as one property value by the CSS parser and
// its values become typed values (lengths in pixels, percent or em, angles in radians, colours, strings,
// arrays and functions; rgb( and rgba( become colours). Null for an empty text or one without values.
core::css::CSSValuePtr parseCssValue(const char* text, std::size_t length);

// Makes parseCssValue the parser of core::css::parseValue. The application calls it once at start.
void installCssValueParser();

} // namespace F2::ui::styles
