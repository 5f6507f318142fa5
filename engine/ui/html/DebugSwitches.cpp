#include "engine/ui/html/DebugSwitches.h"

namespace F2::html {

bool& DebugSwitches::unsupportedNames() {
    static bool on = false;
    return on;
}

bool& DebugSwitches::renderOverlays() {
    static bool on = false;
    return on;
}

} // namespace F2::html
