#pragma once

#include "engine/base/MVMessage.h"

#include <string>

namespace F2 {

// One choice of the context menu, of its bus events and of the stored menu lists (which keep only the id
// and the checked flag).
struct ContextMenuItem {
    std::string id;
    // The check or radio mark is shown.
    bool checked = true;
    // Localisation keys of the text and of the line under it.
    std::string name;
    std::string hint;
    // A disabled row has its own template and ignores clicks.
    bool enabled = true;

    bool operator==(const ContextMenuItem&) const = default;
};

// A check row was clicked: the menu id and the item with its new checked state.
ZR_MESSAGE(EventMenuItemClicked, std::string, ContextMenuItem);
// The menu's items were stored under the menu id.
ZR_MESSAGE(EventApplyMenuItems, std::string);
// A radio menu's choice: the menu id and the id of the checked item (empty when none is).
ZR_MESSAGE(EventApplyMenuChoice, std::string, std::string);

} // namespace F2
