#pragma once

namespace F2::platform {

// SDL wakes a thread blocked in its event wait by sending a message to the window over a second
// X connection. When the window is destroyed before the server handles that message, the server
// answers "BadWindow" on that connection, and Xlib's default handler ends the process when the
// connection is next read (at the latest when SDL closes it). This filter drops exactly that
// error, a message sent to a window already gone, and passes every other error on to the handler
// it replaces. Call it before SDL's video starts: SDL puts its own handler in front and, when the
// video stops, puts back the one it found, so the filter still stands while SDL closes its
// connections. Calling it again is harmless.
void installX11ErrorFilter();

} // namespace F2::platform
