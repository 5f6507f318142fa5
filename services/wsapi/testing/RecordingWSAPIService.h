#pragma once

#include "services/registry/testing/FakeService.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/IWSAPISubscription.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/SubscriptionSpec.h"
#include "services/wsapi/testing/EnvelopeText.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2::services::wsapi::testing {

// Everything the recording client wrote, in order: envelopes with their local time written as T, and
// plain text frames as they were.
using WireLog = std::vector<std::string>;

// A request that ends when the test says so.
class RecordingResponse : public IWSAPIResponse {
public:
    RecordingResponse(RequestSpec spec, std::string channel, bool recordTraffic)
        : channel(std::move(channel))
        , recordTraffic(recordTraffic)
        , m_spec(std::move(spec)) {}

    int onSuccess(MessageCallback&& callback) override { return attach(Kind::Success, std::move(callback)); }
    int onSuccess(const MessageCallback& callback) override {
        return attach(Kind::Success, MessageCallback(callback));
    }
    int onError(MessageCallback&& callback) override { return attach(Kind::Error, std::move(callback)); }
    int onError(const MessageCallback& callback) override {
        return attach(Kind::Error, MessageCallback(callback));
    }
    int onFinished(MessageCallback&& callback) override {
        return attach(Kind::Finished, std::move(callback));
    }
    int onFinished(const MessageCallback& callback) override {
        return attach(Kind::Finished, MessageCallback(callback));
    }
    int onTimedOut(AttemptCallback&&) override { return 0; }
    int onTimedOut(const AttemptCallback&) override { return 0; }
    int onResent(AttemptCallback&&) override { return 0; }
    int onResent(const AttemptCallback&) override { return 0; }
    void disconnect(int id) override { m_callbacks.erase(id); }

    const RequestSpec& spec() const override { return m_spec; }
    std::uint32_t attempt() const override { return 0; }
    ResponseState state() const override { return m_state; }
    const Message* answer() const override { return isFinished() ? &m_answer : nullptr; }
    void cancel() override { finish(Cancelled, Message(m_spec.name, -1)); }
    std::int64_t createdAt() const override { return 0; }

    bool isFinished() const { return m_state == Completed || m_state == Cancelled; }
    void complete(const Message& answer) { finish(Completed, answer); }

    const std::string channel;
    const bool recordTraffic;

private:
    enum class Kind { Success, Error, Finished };

    int attach(Kind kind, MessageCallback&& callback) {
        if (isFinished()) {
            const bool success = m_state == Completed && m_answer.isSuccess();
            if (kind == Kind::Finished || (m_state == Completed && (kind == Kind::Success) == success))
                callback(m_answer);
            return 0;
        }
        m_callbacks.emplace(++m_lastId, std::make_pair(kind, std::move(callback)));
        return m_lastId;
    }

    void finish(ResponseState state, const Message& answer) {
        if (isFinished())
            return;
        m_state = state;
        m_answer = answer;
        const auto callbacks = m_callbacks;
        m_callbacks.clear();
        const bool success = state == Completed && answer.isSuccess();
        for (const Kind kind : {Kind::Success, Kind::Error, Kind::Finished}) {
            for (const auto& [id, entry] : callbacks) {
                if (entry.first != kind)
                    continue;
                if (kind == Kind::Finished || (state == Completed && (kind == Kind::Success) == success))
                    entry.second(m_answer);
            }
        }
    }

    RequestSpec m_spec;
    ResponseState m_state = Sent;
    Message m_answer;
    std::map<int, std::pair<Kind, MessageCallback>> m_callbacks;
    int m_lastId = 0;
};

// A subscription whose status the test sets; renewing and withdrawing write their envelopes.
class RecordingSubscription : public IWSAPISubscription {
public:
    RecordingSubscription(SubscriptionSpec spec, std::shared_ptr<WireLog> log)
        : m_spec(std::move(spec))
        , m_log(std::move(log)) {
        write(true);
    }

    bool isActive() const override { return m_status == Subscribing || m_status == Subscribed; }
    SubscriptionStatus status() const override { return m_status; }
    std::int64_t createdAt() const override { return 0; }
    void unsubscribe() override {
        m_status = Unsubscribing;
        write(false);
    }
    void resubscribe() override {
        ++resubscribeCount;
        m_status = Subscribing;
        write(true);
    }
    const SubscriptionSpec& spec() const override { return m_spec; }

    void setStatus(SubscriptionStatus status) { m_status = status; }
    int resubscribeCount = 0;

private:
    void write(bool subscribe) { m_log->push_back(normalisedEnvelope(m_spec.buildEnvelope(subscribe))); }

    SubscriptionSpec m_spec;
    std::shared_ptr<WireLog> m_log;
    SubscriptionStatus m_status = Subscribing;
};

// A websocket API client without a socket: it writes every envelope into its log and keeps the requests
// and subscriptions it was given, for the test to answer and to inspect.
class RecordingWSAPIService : public services::testing::FakeService<IWSAPIService> {
public:
    bool connect(const std::string& channel, const core::http::Uri&, int) override {
        connected[channel] = true;
        return true;
    }
    bool disconnect(const std::string& channel) override {
        connected[channel] = false;
        return true;
    }
    bool isConnected(const std::string& channel) override {
        const auto found = connected.find(channel);
        return found == connected.end() || found->second;
    }
    bool isConnecting(const std::string&) override { return false; }
    bool reconnect(const std::string&, const core::http::Uri&) override { return true; }
    bool reconnectAll() override { return true; }

    std::shared_ptr<IWSAPIResponse> sendRequest(RequestSpec spec, const std::string& channel,
                                                bool recordTraffic) override {
        const ByteArray envelope = spec.buildEnvelope();
        if (!envelope.empty())
            log->push_back(normalisedEnvelope(envelope));
        auto request = std::make_shared<RecordingResponse>(std::move(spec), channel, recordTraffic);
        if (answerAtOnce)
            request->complete(*answerAtOnce);
        requests.push_back(request);
        return request;
    }
    std::shared_ptr<IWSAPISubscription> subscribe(SubscriptionSpec spec,
                                                  const std::string& channel) override {
        auto subscription = std::make_shared<RecordingSubscription>(std::move(spec), log);
        subscriptionChannels.push_back(channel);
        madeSubscriptions.push_back(subscription);
        return subscription;
    }
    EventSignal* bindEventListener(const std::string& messageName, const std::string&) override {
        return &signals[messageName];
    }
    void unsubscribeAll() override {}
    void resubscribeAll() override {}
    std::vector<std::shared_ptr<IWSAPIResponse>> pendingRequests(const std::string&) override {
        std::vector<std::shared_ptr<IWSAPIResponse>> pending;
        for (const auto& request : requests) {
            if (!request->isFinished())
                pending.push_back(request);
        }
        return pending;
    }
    std::vector<std::shared_ptr<IWSAPISubscription>> subscriptions(const std::string&) override {
        return {madeSubscriptions.begin(), madeSubscriptions.end()};
    }
    int receivedMessageCount() override { return 0; }
    std::int64_t lastReceivedTime() override { return 0; }
    int addFrameObserver(FrameObserver, const std::string&) override { return -1; }
    void removeFrameObserver(int, const std::string&) override {}
    bool sendText(const char* text, std::size_t length, const std::string&) override {
        log->push_back(length == 0 ? std::string(text) : std::string(text, length));
        return true;
    }
    bool sendNamedText(const char* text, std::size_t length, const std::string& channel,
                       const std::string&) override {
        return sendText(text, length, channel);
    }
    bool sendBinary(const std::uint8_t*, std::size_t, const std::string&) override { return true; }
    void enableTrafficLog(const std::string&) override {}
    void enableTrafficLogFiltered(const std::string&, const std::string&, bool) override {}
    void disableTrafficLog(const std::string&) override {}
    void acceptMessage(Message) override {}

    std::shared_ptr<WireLog> log = std::make_shared<WireLog>();
    // When set, every request has ended with this answer before it is handed out.
    std::optional<Message> answerAtOnce;
    std::vector<std::shared_ptr<RecordingResponse>> requests;
    std::vector<std::shared_ptr<RecordingSubscription>> madeSubscriptions;
    std::vector<std::string> subscriptionChannels;
    std::map<std::string, bool> connected;
    std::map<std::string, EventSignal> signals;
};

} // namespace F2::services::wsapi::testing
