#pragma once

#include <string>

namespace F2 {

class UIElement;
class UILayout;

// Filling elements from a named layout template of the resource pack in one call. Main thread only.

// Makes `root` the root of the template: the template's own attribute line is applied to it, the template's
// children are built under it, the names registered in `layout` are bound, and the theme styles the whole
// subtree last (so the classes the template sets are styled in the same pass). An empty name logs an error
// and leaves the element as it was.
void createFromTemplate(UIElement* root, UILayout& layout, const std::string& templateName);
// The same without bindings.
void createFromTemplate(UIElement* root, const std::string& templateName);

// A new plain element filled from the template and appended to `parent`; the element is made and appended
// even when the name is empty.
UIElement* addElementFromTemplate(UIElement* parent, UILayout& layout, const std::string& templateName);
UIElement* addElementFromTemplate(UIElement* parent, const std::string& templateName);

// A new plain element filled from the template, without a parent: the caller inserts or owns it.
UIElement* createElementFromTemplate(const std::string& templateName);

} // namespace F2
