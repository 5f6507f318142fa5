#pragma once

#include <functional>
#include <memory>
#include <string>

namespace F2::io {

class LocalSocket;

// Binds a connected local socket to a handler of what arrives: everything pending is read at each arrival
// and handed to onData, on the socket's reader thread. The owner closes the socket before it deletes the
// client, so that no callback reaches a deleted client.
class LocalSocketClient {
public:
    explicit LocalSocketClient(std::shared_ptr<LocalSocket> socket);
    virtual ~LocalSocketClient();
    LocalSocketClient(const LocalSocketClient&) = delete;
    LocalSocketClient& operator=(const LocalSocketClient&) = delete;

    // Starts taking what arrives, what arrived before included. Called once the client is fully made, as
    // its handlers run on the reader thread from then on.
    void listen();

    // Called on the reader thread when the socket reports the connection broken.
    std::function<void()> onDisconnected;

    const std::shared_ptr<LocalSocket>& socket() const { return m_socket; }

protected:
    // All bytes that arrived at one time.
    virtual void onData(const std::string& bytes) = 0;

private:
    void readPending();

    std::shared_ptr<LocalSocket> m_socket;
};

} // namespace F2::io
