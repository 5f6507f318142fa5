#pragma once

#include <cstdint>
#include <string>

namespace F2 {

class UIElement;
class UString;

// Hints: small frames with a text placed next to an element (right 0, above 2, left 4, below 7), kept
// inside the screen, recorded under an id until hidden or their lifetime ends. They live in one layer
// above the main view (the element with the style class "pHints" under the hint root).
using HintId = std::uint32_t;

// The element whose tree the hint layer is added to; hints are not shown without one.
void setHintRoot(UIElement* root);
UIElement* hintRoot();

// The text hint for the element; style: a frame name, optionally ",", and a content layout. The lifetime
// is in nanoseconds. 0 when no hint could be shown.
HintId showTextHintForElement(const UString& text, UIElement* element, int side, std::int64_t lifetimeNs,
                              const std::string& style, double fadeMs);
void hideHint(HintId id, bool destroy = true);
// Every shown hint.
void hideAllHints(bool destroy);
// The hint element of an id, or null.
UIElement* shownHint(HintId id);

} // namespace F2
