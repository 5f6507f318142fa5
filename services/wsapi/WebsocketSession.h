#pragma once

#include <string>

namespace F2 {

// What the platform told of the websocket session: the front-end node that serves it, whether its "front"
// message has come, and the session id it gave. The "front" handler writes them on the main thread; the
// socket's threads and the analytics read them, so each read takes a copy under a lock.

// "undef" until the first "front" message.
std::string websocketFront();
void setWebsocketFront(std::string front);
// Set by the "front" message; cleared when the "default" channel disconnects. While it is clear,
// analytics carry no "connection_hash".
bool websocketFrontReceived();
void setWebsocketFrontReceived(bool received);
std::string websocketSessionId();
void setWebsocketSessionId(std::string id);

} // namespace F2
