#pragma once

#include "engine/base/MVMessage.h"
#include "engine/base/Signal.h"
#include "services/registry/IService.h"
#include "services/wsapi/Message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
class WebSocket;
namespace core::http {
class Uri;
}
} // namespace F2

namespace F2::services {

namespace wsapi {
class IWSAPIResponse;
class IWSAPISubscription;
class RequestSpec;
class SubscriptionSpec;
} // namespace wsapi

// The program's client of the platform's websocket API: named channels, each one connection; requests
// and subscriptions written on them; listeners of server events. A channel named by an operation is made
// (unconnected) when it does not exist yet.
class IWSAPIService : public IService {
public:
    using EventSignal = F2::signal<void(const wsapi::Message&)>;
    using FrameObserver = std::function<void(const char* data, std::size_t count, bool binary)>;

    // `framing`: 0 for plain JSON text frames, 1 for SockJS frames.
    virtual bool connect(const std::string& channel, const core::http::Uri& address, int framing) = 0;
    virtual bool disconnect(const std::string& channel) = 0;
    virtual bool isConnected(const std::string& channel) = 0;
    virtual bool isConnecting(const std::string& channel) = 0;
    // An empty address keeps the channel's last one.
    virtual bool reconnect(const std::string& channel, const core::http::Uri& address) = 0;
    virtual bool reconnectAll() = 0;

    // `recordTraffic` makes the finished request count in the traffic statistics.
    virtual std::shared_ptr<wsapi::IWSAPIResponse>
    sendRequest(wsapi::RequestSpec spec, const std::string& channel, bool recordTraffic) = 0;
    virtual std::shared_ptr<wsapi::IWSAPISubscription> subscribe(wsapi::SubscriptionSpec spec,
                                                                 const std::string& channel) = 0;
    // The channel's signal for the server messages of that name; lives as long as the channel.
    virtual EventSignal* bindEventListener(const std::string& messageName, const std::string& channel) = 0;
    virtual void unsubscribeAll() = 0;
    virtual void resubscribeAll() = 0;
    // Live, unfinished requests (active subscriptions) of every channel: callers compare the channel.
    virtual std::vector<std::shared_ptr<wsapi::IWSAPIResponse>>
    pendingRequests(const std::string& channel) = 0;
    virtual std::vector<std::shared_ptr<wsapi::IWSAPISubscription>>
    subscriptions(const std::string& channel) = 0;
    virtual int receivedMessageCount() = 0;
    virtual std::int64_t lastReceivedTime() = 0;
    virtual int addFrameObserver(FrameObserver observer, const std::string& channel) = 0;
    virtual void removeFrameObserver(int id, const std::string& channel) = 0;
    // A ready text frame; a length of 0 means up to the terminating zero.
    virtual bool sendText(const char* text, std::size_t length, const std::string& channel) = 0;
    virtual bool sendNamedText(const char* text, std::size_t length, const std::string& channel,
                               const std::string& name) = 0;
    virtual bool sendBinary(const std::uint8_t* bytes, std::size_t count, const std::string& channel) = 0;
    virtual void enableTrafficLog(const std::string& channel) = 0;
    virtual void enableTrafficLogFiltered(const std::string& expression, const std::string& channel,
                                          bool matchWholeText) = 0;
    virtual void disableTrafficLog(const std::string& channel) = 0;
    virtual void acceptMessage(wsapi::Message message) = 0;
};

// Every routed server message that is not an acknowledgement, on the main thread.
ZR_MESSAGE(WSAPIEventReceived, std::string, wsapi::Message);
// A channel's socket opened.
ZR_MESSAGE(WSAPISocketConnected, std::string);
// A channel's socket closed.
ZR_MESSAGE(WSAPISocketDisconnected, std::string, const F2::WebSocket*);

} // namespace F2::services
