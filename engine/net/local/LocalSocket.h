#pragma once

#include "engine/net/local/AbstractSocket.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace F2::io {

// The client end of a local socket (a Unix domain socket in the runtime folder) presented as a device. A
// reader thread of its own reads the socket in blocks of 4096 bytes and keeps what arrived until the owner
// takes it; writes go straight to the socket from the caller's thread. The server must run as this user.
// It never creates a socket, never waits for a busy server and never retries: that is the owner's business.
//
// Threads: connect, write and close on the owner's thread; onReadyRead and onDisconnected run on the reader
// thread under lock(), so an owner may assign them under that lock while the socket is connected;
// onConnected runs on the connecting thread. Closing joins the reader, so it is never done from the
// callbacks or while holding lock().
class LocalSocket : public AbstractSocket {
public:
    // More unread bytes than this when new ones arrive are dropped.
    static constexpr std::size_t kPendingLimit = 16384;
    static constexpr std::size_t kReadBlock = 4096;

    LocalSocket();
    ~LocalSocket() override;

    // The socket file of a name: the name itself when it already holds the runtime folder, else the name
    // in the runtime folder.
    static std::string pathFor(const std::string& name);

    // connectToServer; the mode is ignored.
    bool open(const std::string& name, std::uint32_t mode, bool extra = false) override;
    // True from a successful connection until close, also after the server has gone.
    bool isOpen() const override;
    // Connects and starts the reader. False after "LocalSocket: can't open" (no server, a busy one, or one
    // of another user) or "LocalSocket: can't set socket handle" (this socket is already connected).
    bool connectToServer(const std::string& name) override;
    void disconnectFromServer() override;
    // Hands a connected descriptor to the reader; false when one is already served or the reader cannot
    // start (the descriptor then stays the caller's).
    bool setHandle(int handle) override;

    // Bytes that arrived and were not taken yet.
    std::int64_t bytesAvailable() const;

    // Called on the connecting thread when a connection was opened and its reader started.
    std::function<void()> onConnected;

    // Held while the reader thread calls onReadyRead and onDisconnected.
    std::recursive_mutex& lock() { return m_lock; }

protected:
    // Takes up to `count` bytes of what arrived; 0 when nothing is pending.
    std::int64_t readData(void* buffer, std::int64_t count) override;
    // Writes the whole buffer; -1 after "LocalSocket: transmite error".
    std::int64_t writeData(const void* buffer, std::int64_t count) override;
    // Stops and joins the reader, then closes the socket.
    void closeImpl() override;

private:
    class Describer;

    std::unique_ptr<Describer> m_describer;
    std::recursive_mutex m_lock;
};

} // namespace F2::io
