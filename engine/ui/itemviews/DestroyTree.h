#pragma once

namespace F2 {

class UIElement;

// Destroys an element that lives outside any tree together with its whole subtree at once. Deleting it
// plainly would queue its children for the deleter, which may already have run for the last time (a view
// that goes with its window, a factory that goes with its view).
void destroyTree(UIElement* element);

} // namespace F2
