#pragma once

#include "engine/base/MVMessage.h"
#include "engine/base/Signal.h"
#include "engine/text/Timer.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/RequestSpec.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace F2::services::wsapi {

class WSAPIService;

// One request sent by the websocket API client: it waits for its answer for the spec's time-out after each
// send, sends the request again after a time-out while re-sends are left, and ends once, answered, failed,
// timed out or cancelled. Failures and time-outs are reported to analytics ("wsapi-error",
// "wsapi-timeout").
//
// Threads: time-outs and re-sends run on the main thread (the frame's timers). An answer or an error found
// on a network thread stops the time-out at once and ends the request on the main thread (deliver()), so
// the callbacks of a request always run on the main thread.
class WSAPIResponse : public IWSAPIResponse, public std::enable_shared_from_this<WSAPIResponse> {
public:
    using MessageSignal = F2::signal<void(const Message&)>;
    using AttemptSignal = F2::signal<void(std::uint32_t)>;

    // `recordTraffic`: the finished request is handed to the traffic recorder.
    WSAPIResponse(WSAPIService* service, std::string channel, RequestSpec spec, bool recordTraffic);
    ~WSAPIResponse() override;
    WSAPIResponse(const WSAPIResponse&) = delete;
    WSAPIResponse& operator=(const WSAPIResponse&) = delete;

    int onSuccess(MessageCallback&& callback) override;
    int onSuccess(const MessageCallback& callback) override;
    int onError(MessageCallback&& callback) override;
    int onError(const MessageCallback& callback) override;
    int onFinished(MessageCallback&& callback) override;
    int onFinished(const MessageCallback& callback) override;
    int onTimedOut(AttemptCallback&& callback) override;
    int onTimedOut(const AttemptCallback& callback) override;
    int onResent(AttemptCallback&& callback) override;
    int onResent(const AttemptCallback& callback) override;
    void disconnect(int id) override;

    const RequestSpec& spec() const override { return m_spec; }
    std::uint32_t attempt() const override;
    ResponseState state() const override;
    const Message* answer() const override;
    void cancel() override;
    std::int64_t createdAt() const override { return m_createdAt; }

    // Ends the request with `message` on the calling thread; nothing when it has ended already.
    void complete(const Message& message);
    // From a network thread: stops the time-out now and completes on the main thread.
    void deliver(const Message& message);
    // The first frame was handed to the socket (or skipped as disabled): the time-out starts, or the
    // request ends with -7 when its spec names no answer.
    void markSent();
    // The first frame could not be handed to the socket and re-sends are allowed: the time-out check runs
    // at the next frame and schedules the re-send.
    void handleSendFailure();
    bool isFinished() const;
    const std::string& channelName() const { return m_channel; }
    // The name error messages carry: the first answer name, else the request's name.
    std::string failureName() const;

private:
    int attach(MessageSignal& signal, MessageCallback callback, bool callNow);
    int attachAttempt(AttemptSignal& signal, AttemptCallback callback);
    int keep(std::shared_ptr<callback_base> connection);
    void checkTimeout();
    void resend();
    void armTimeout();
    void finish(ResponseState state, const Message& message);
    void reportTimeout() const;
    void reportError(const Message& message) const;
    std::int64_t millisSinceSent() const;

    MessageSignal m_successSignal;
    MessageSignal m_errorSignal;
    MessageSignal m_finishedSignal;
    AttemptSignal m_timedOutSignal;
    AttemptSignal m_resentSignal;

    WSAPIService* m_service;
    const std::string m_channel;
    RequestSpec m_spec;
    const std::int64_t m_createdAt;
    std::int64_t m_sentAt;
    std::uint32_t m_attempt = 0;
    std::atomic<std::int32_t> m_state{Created};
    mutable std::recursive_mutex m_mutex;
    Message m_answer;
    Timer m_timer;

    std::mutex m_connectionsMutex;
    int m_nextConnectionId = 1;
    std::unordered_map<int, std::shared_ptr<callback_base>> m_connections;
};

// After every re-send, with the channel and the request.
ZR_MESSAGE(WSAPIRequestRetired, std::string, std::shared_ptr<const WSAPIResponse>);
// After every time-out that leads to a re-send.
ZR_MESSAGE(WSAPIRequestTimedOut, std::string, std::shared_ptr<const WSAPIResponse>);

} // namespace F2::services::wsapi
