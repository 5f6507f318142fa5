#pragma once

#include "engine/base/MVMessageSubscriber.h"
#include "engine/text/Timer.h"
#include "services/commands/VozCommand.h"
#include "services/wsapi/Message.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace F2 {

class MVMessageData;
class MVMessageQueueImpl;
class VozCommandChat;
class VozCommandEconomicCalendar;
class VozCommandTrading;
class VozCommandTradeRoom;
class VozCommandUser;

// The command side of the application model: it owns the five commands and the transports their records
// travel by. Every request it sends over HTTP, every answer, and a copy of every server message of the
// "default" channel reach the model caches as records on the bus ("ANSWER <path>", "SOCKET <name>"),
// which hands each to the data handler bound to its name on the main thread. It also keeps the books of a
// lost connection and reports it as "ws-connection-lost" once the profile is back. Main thread.
class VozModelCommandX {
public:
    explicit VozModelCommandX(std::shared_ptr<MVMessageQueueImpl> queue);
    ~VozModelCommandX();
    VozModelCommandX(const VozModelCommandX&) = delete;
    VozModelCommandX& operator=(const VozModelCommandX&) = delete;

    VozCommandUser& user() { return *m_user; }
    VozCommandTradeRoom& tradeRoom() { return *m_tradeRoom; }
    VozCommandChat& chat() { return *m_chat; }
    VozCommandTrading& trading() { return *m_trading; }
    VozCommandEconomicCalendar& economicCalendar() { return *m_economicCalendar; }

    // The "default" channel of the websocket API client (nothing happens without one). Opens it to the
    // start-up's websocket address unless it is connected; a loss of it then reconnects.
    void connectSocket();
    // Closes it at the caller's request: no reconnection follows.
    void disconnectSocket();
    // Closes and reopens it at the address it had.
    bool forceReconnectSocket();
    // Sends "authenticate" with the session token, the session id of the last "front" and the client
    // session id of the last authentication answer; logged and not sent while the channel is closed.
    void performSocketLogin(const std::string& token);
    // A message that is not a request: to the model, then as a raw envelope on the socket (recorded under
    // `trafficName` when not empty), then to the message log.
    void sendRawMessage(const std::shared_ptr<const MVMessageData>& record, const std::string& trafficName);
    void setLang(const std::string& language);
    // {"sendResults":true}: the server acknowledges every request with a "result".
    void setOptions();
    // Where the login reads the client session id the model keeps; empty text until it is bound.
    void setClientSessionIdSource(std::function<std::string()> source) {
        m_clientSessionId = std::move(source);
    }
    bool closedOnPurpose() const { return m_closedOnPurpose; }
    // Given every record the HTTP transports and the raw socket messages send.
    void setMessageLog(MessageSink log) { m_messageLog = std::move(log); }

    // The API transport: POST or GET (data as the query) to the record's address, answered with
    // "ANSWER <name>".
    void sendApiRequest(const std::shared_ptr<const MVMessageData>& record);
    // The plain transport: GET records only, with the data appended after a slash.
    void sendHttpGet(const std::shared_ptr<const MVMessageData>& record);
    // Copies a server message of the "default" channel into a "SOCKET <name>" record.
    void mirrorSocketMessage(const std::string& channel, const services::wsapi::Message& message);

    std::uint32_t lossCount() const { return m_lossCount; }
    bool internetProblem() const { return m_internetProblem->load(); }
    Timer& reconnectTimer() { return m_reconnectTimer; }
    // Local wall time in nanoseconds; the system clock unless a test drives its own.
    void setClockForTesting(std::function<std::int64_t()> nowNs) { m_nowNs = std::move(nowNs); }

private:
    void toModel(const std::shared_ptr<const MVMessageData>& record) const;
    void send(const std::shared_ptr<const MVMessageData>& record, bool get, const std::string& url,
              const std::string& query, std::int32_t maxRedirects);
    void onSocketConnected(const std::string& channel);
    void onSocketDisconnected(const std::string& channel);
    void reportConnectionLoss(std::int64_t reconnectDurationMs);
    std::int64_t nowNs() const;

    std::unique_ptr<VozCommandUser> m_user;
    std::unique_ptr<VozCommandTradeRoom> m_tradeRoom;
    std::unique_ptr<VozCommandChat> m_chat;
    std::unique_ptr<VozCommandTrading> m_trading;
    std::unique_ptr<VozCommandEconomicCalendar> m_economicCalendar;
    std::shared_ptr<MVMessageQueueImpl> m_queue;
    MVMessageSubscriber m_subscriber;
    MessageSink m_socketDirectSink;
    MessageSink m_messageLog;
    std::function<std::string()> m_clientSessionId;
    std::function<std::int64_t()> m_nowNs;
    std::uint32_t m_lossCount = 0;
    std::int64_t m_lostAt = 0;
    // Written by the connectivity check on an HTTP worker, which may answer after this object is gone.
    std::shared_ptr<std::atomic<bool>> m_internetProblem = std::make_shared<std::atomic<bool>>(false);
    bool m_closedOnPurpose = false;
    Timer m_reconnectTimer;
};

} // namespace F2
