#pragma once

#include "engine/net/local/FrameReader.h"
#include "engine/net/local/LocalSocketClient.h"
#include "engine/net/local/Message.h"

#include <functional>

namespace F2::io {

// Messages of the update-service link over a connected local socket: frames in, messages out. onMessage,
// and with it `handler`, runs on the socket's reader thread once listen() was called. A class that overrides
// onMessage closes the socket in its own destructor, before its part of the object is gone.
class MessageClient : public LocalSocketClient {
public:
    explicit MessageClient(std::shared_ptr<LocalSocket> socket);

    // Called by the default onMessage.
    std::function<void(const Message&)> handler;

    // Writes the message's frame with one write; a failure is logged by the socket.
    void send(const Message& message);

protected:
    void onData(const std::string& bytes) override;
    virtual void onMessage(const Message& message);

private:
    FrameReader m_reader;
};

} // namespace F2::io
