#include "engine/platform/X11ErrorFilter.h"

#include "engine/base/Logger.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace F2::platform {

namespace {

XErrorHandler g_previous = nullptr;

int filterXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        getLogger().debug("An X message to window {:#x} arrived after the window was gone", error->resourceid);
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

} // namespace

void installX11ErrorFilter() {
    const XErrorHandler previous = XSetErrorHandler(filterXError);
    if (previous != filterXError)
        g_previous = previous;
}

} // namespace F2::platform
