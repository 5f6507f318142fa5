#pragma once

#include <cstdint>
#include <string_view>

namespace F2 {

class UIElement;

// The key under which the clickable handlers, the "cursor" attribute and the "click-sound" attribute keep
// their pointer-move, pointer-leave and release handlers, so that each replaces the others' on a list.
inline constexpr std::int32_t kClickableHandlerKey = 6;

// The application core's cursor id of a cursor name, -1 for a name that is not one (exact match).
int cursorIdByName(std::string_view name);
// The setter of "cursor": while the enabled element is under the pointer the cursor is the name's, on leave
// the default; false (nothing changed) for a null element or an unknown name.
bool applyCursorAttribute(UIElement* element, std::string_view name);
// The setter of "click-sound": the enabled element plays "sound_<name>" on release; an empty name removes
// the handler. False for a null element.
bool applyClickSoundAttribute(UIElement* element, std::string_view name);

} // namespace F2
