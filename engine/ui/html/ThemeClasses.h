#pragma once

#include <memory>

namespace F2 {
struct VozThemeData;
}

namespace F2::html {

class CssSelector;

// Installs the current theme's classes in an HTML view's class table ("root", "a", "a:hover", the list and
// paragraph spacing, the named text colours) and turns on the media placeholders' spinner in the theme's
// label colour. Nothing when there is no current theme or the table was last built for it. Whether it
// installed them: the view then builds its document again. UI thread.
bool applyThemeClasses(CssSelector& selector);
// The same for the given theme data.
bool applyThemeClasses(CssSelector& selector, const std::shared_ptr<VozThemeData>& theme);

} // namespace F2::html
