#include "engine/ui/element/ClickableHandlers.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

#include <string>

namespace F2 {

int cursorIdByName(std::string_view name) {
    if (name == "default")
        return 0;
    if (name == "grab")
        return 1;
    if (name == "grabbing")
        return 2;
    if (name == "pointer")
        return 3;
    if (name == "col-resize" || name == "ew-resize")
        return 4;
    if (name == "row-resize" || name == "ns-resize")
        return 5;
    if (name == "crosshair")
        return 6;
    if (name == "text")
        return 7;
    if (name == "no-drop" || name == "not-allowed")
        return 8;
    return -1;
}

bool applyCursorAttribute(UIElement* element, std::string_view name) {
    if (!element)
        return false;
    const int id = cursorIdByName(name);
    if (id < 0)
        return false;
    element->events().pointerMove.assign(kClickableHandlerKey, [id](UIElement* target, float, float) {
        if (target->isEnabled())
            UIEnvironment::current().setCursorId(id);
        return false;
    });
    element->events().pointerLeave.assign(kClickableHandlerKey, [](UIElement*) {
        UIEnvironment::current().setCursorId(0);
        return false;
    });
    return true;
}

bool applyClickSoundAttribute(UIElement* element, std::string_view name) {
    if (!element)
        return false;
    if (name.empty()) {
        element->events().release.remove(kClickableHandlerKey);
        return true;
    }
    const std::string sound = "sound_" + std::string(name);
    element->events().release.assign(kClickableHandlerKey, [sound](UIElement* target, float, float) {
        if (target->isEnabled())
            UIEnvironment::current().playSound(sound);
        return false;
    });
    return true;
}

} // namespace F2
