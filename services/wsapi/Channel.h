#pragma once

#include "engine/net/http/Uri.h"
#include "engine/net/websocket/WebSocket.h"
#include "services/wsapi/FrameObserverList.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/Message.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2::services::wsapi {

class ListenerRecordPool;
struct ListenerRecord;
class TrafficLogFilter;
class WSAPIResponse;
class WSAPIService;
class WSAPISubscription;

// One named websocket connection of the websocket API client, with what waits on it: the answer listeners
// of pending requests, the acknowledgements of requests and subscriptions, the event signals and the frame
// observers. Its socket is made with it and goes with it; frames and state changes arrive on the socket's
// network thread and are processed one at a time under the frame mutex.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    enum Framing : int { Plain = 0, SockJS = 1 };

    Channel(WSAPIService& service, std::string name, ListenerRecordPool& pool);
    // Call shutDown() first.
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Connects the socket's callbacks; once, right after construction.
    void attach();
    // Detaches the callbacks, closes the socket and waits for its threads; the listener records go back to
    // the pool. Main thread, with no lock of the service held.
    void shutDown();

    const std::string& name() const { return m_name; }
    WebSocket::ReadyState readyState() const;
    std::int32_t lastError() const;
    const WebSocket* socket() const { return m_socket.get(); }
    int framing() const { return m_framing.load(); }
    void setFraming(int framing) { m_framing.store(framing); }
    core::http::Uri address() const;
    std::string host() const;

    // Opens the socket to `address`; false while it is connecting or open. While it is closing the
    // connection is opened once the close completes.
    bool connect(const core::http::Uri& address);
    // Opens it again, to `address` when not empty, else to the last one: at once when closed, otherwise
    // once the close it starts completes.
    bool reconnect(const core::http::Uri& address);
    bool close();

    // Every outgoing text frame passes here (the traffic log, the recorder).
    bool sendText(const char* text, std::size_t length);
    bool sendTextRecorded(const char* text, std::size_t length, const std::string& name);
    bool sendBinary(const std::uint8_t* bytes, std::size_t count);

    void bindResponseListener(const std::string& answerName, const std::shared_ptr<WSAPIResponse>& request,
                              const std::string& requestId);
    void expectRequestAck(const std::string& requestId, const std::shared_ptr<WSAPIResponse>& request);
    void expectSubscriptionAck(const std::string& requestId,
                               const std::shared_ptr<WSAPISubscription>& record);
    IWSAPIService::EventSignal* eventSignal(const std::string& messageName);
    int addFrameObserver(IWSAPIService::FrameObserver observer);
    void removeFrameObserver(int id);
    void setTrafficLogFilter(std::shared_ptr<const TrafficLogFilter> filter);

    // The socket's frame callback.
    void onFrame(const char* data, std::size_t size, bool binary);
    // The socket's ready-state callback.
    void onSocketState(WebSocket::ReadyState state);

    // Answer listeners bound for `answerName` (tests).
    std::size_t listenerCountForTesting(const std::string& answerName);

private:
    void routeMessage(const Message& message);
    void routeAcknowledgement(const Message& message);
    ListenerRecord* deliverToListeners(ListenerRecord* first, const Message& message);
    void appendListener(const std::string& answerName, ListenerRecord* record);
    std::shared_ptr<const TrafficLogFilter> trafficLogFilter() const;
    void recordReceived(Message& message, std::size_t wireSize);
    void recordSent(const char* text, std::size_t length, const std::string& name);

    WSAPIService& m_service;
    const std::string m_name;
    ListenerRecordPool& m_pool;
    std::unique_ptr<WebSocket> m_socket;
    std::atomic<int> m_framing{Plain};

    // Held while one frame or state change is processed; once shut down, the callbacks do nothing.
    std::mutex m_frameMutex;
    bool m_shutDown = false;

    // The address and whether a connection waits for the close to complete.
    mutable std::mutex m_stateMutex;
    core::http::Uri m_address;
    bool m_reconnectPending = false;

    std::mutex m_dispatchLock;
    std::unordered_map<std::string, ListenerRecord*> m_answerListeners;
    std::mutex m_deferralMutex;
    std::vector<std::pair<std::string, ListenerRecord*>> m_deferred;

    std::recursive_mutex m_requestAckMutex;
    std::unordered_map<std::string, std::weak_ptr<WSAPIResponse>> m_requestAcks;
    std::recursive_mutex m_subscriptionAckMutex;
    std::unordered_map<std::string, std::weak_ptr<WSAPISubscription>> m_subscriptionAcks;

    std::mutex m_signalMutex;
    std::unordered_map<std::string, std::unique_ptr<IWSAPIService::EventSignal>> m_signals;

    std::recursive_mutex m_observerMutex;
    std::unique_ptr<FrameObserverList> m_observers;
    int m_nextObserverId = 0;

    mutable std::mutex m_filterMutex;
    std::shared_ptr<const TrafficLogFilter> m_filter;
};

} // namespace F2::services::wsapi
