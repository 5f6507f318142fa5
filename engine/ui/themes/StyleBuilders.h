#pragma once

#include "engine/renderer/Color.h"

#include <string>
#include <string_view>

namespace F2 {

class UIElement;

// Shared pieces of the built-in style classes. Handler keys: -1 the default entry; these below.
inline constexpr int kInputSolidKey = 1;
inline constexpr int kHoverKey = 2;

// Applies the attribute text to the root and every descendant whose class name is the name.
void applyStyleTextToClass(UIElement* root, std::string_view className, const std::string& text);
// "btn_text_disabled", "btn_icon_disabled", "hover", "ignored" and "separator": parts whose alpha the
// button classes leave alone.
bool keepsOwnAlpha(std::string_view className);
// Pointer cursor while over the enabled element, the default cursor on leave, "sound_click" on release.
void installClickableHandlers(UIElement* element);
// Calls the element's highlight callback as the pointer or (for tab stops) the focus comes and goes; an
// element holding the focus stays highlighted when the pointer leaves.
void installHighlightWiring(UIElement* element);
// The default pointer-move (drag) handler consumes every event.
void swallowPointerMoves(UIElement* element);
void swallowPointerDrags(UIElement* element);
// Shows a ranking place: a medal for places 0 to 3, the number (or an em dash when negative) otherwise.
void applyPlaceBadge(int place, UIElement* medal, UIElement* label);
// The element's colour from a theme colour, all four channels.
void setElementColor(UIElement* element, const Color& color);
// The element itself when its class name is the name, else its first such descendant (depth first).
UIElement* findPart(UIElement* element, std::string_view className);

} // namespace F2
