#include "services/wsapi/WebsocketSession.h"

#include <atomic>
#include <mutex>

namespace F2 {

namespace {

struct Session {
    std::mutex mutex;
    std::string front = "undef";
    std::string sessionId;
    std::atomic<bool> frontReceived{false};
};

Session& session() {
    static Session* values = new Session(); // read by socket threads until the process ends
    return *values;
}

} // namespace

std::string websocketFront() {
    std::lock_guard lock(session().mutex);
    return session().front;
}

void setWebsocketFront(std::string front) {
    std::lock_guard lock(session().mutex);
    session().front = std::move(front);
}

bool websocketFrontReceived() {
    return session().frontReceived.load();
}

void setWebsocketFrontReceived(bool received) {
    session().frontReceived.store(received);
}

std::string websocketSessionId() {
    std::lock_guard lock(session().mutex);
    return session().sessionId;
}

void setWebsocketSessionId(std::string id) {
    std::lock_guard lock(session().mutex);
    session().sessionId = std::move(id);
}

} // namespace F2
