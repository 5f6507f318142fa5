#include "services/wsapi/WSAPIResponse.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/VozClock.h"
#include "engine/io/TrafficRecorder.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WSAPIError.h"
#include "services/wsapi/WSAPIService.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/WireClock.h"

#include <chrono>
#include <vector>

namespace F2::services::wsapi {

namespace {

bool isFinal(std::int32_t state) {
    return state == IWSAPIResponse::Completed || state == IWSAPIResponse::Cancelled;
}

template <typename Event>
void postLater(const std::string& channel, const std::shared_ptr<const WSAPIResponse>& request) {
    auto* messages = getService<IMessageQueueService>();
    if (const std::shared_ptr<MVMessageQueueImpl> bus = messages ? messages->queue() : nullptr)
        bus->postLater<Event>(channel, request);
}

} // namespace

WSAPIResponse::WSAPIResponse(WSAPIService* service, std::string channel, RequestSpec spec, bool recordTraffic)
    : m_service(service)
    , m_channel(std::move(channel))
    , m_spec(std::move(spec))
    , m_createdAt(steadyNowNs())
    , m_sentAt(m_createdAt)
    , m_answer(std::string(), InvalidMessage) {
    m_timer.setRepeat(false);
    if (recordTraffic) {
        keep(m_finishedSignal.connect([](const Message& message) {
            if (!message.traffic() || !trafficRecorderActive())
                return;
            TrafficRecord record;
            record.setRequest(message.traffic());
            record.setSucceeded(true);
            record.finish();
        }));
    }
}

WSAPIResponse::~WSAPIResponse() {
    m_timer.stop();
}

int WSAPIResponse::keep(std::shared_ptr<callback_base> connection) {
    std::lock_guard lock(m_connectionsMutex);
    const int id = m_nextConnectionId++;
    m_connections.emplace(id, std::move(connection));
    return id;
}

int WSAPIResponse::attach(MessageSignal& signal, MessageCallback callback, bool callNow) {
    std::lock_guard lock(m_mutex);
    if (callNow && callback)
        callback(m_answer);
    if (isFinal(m_state.load()))
        return 0;
    return keep(signal.connect(std::move(callback)));
}

int WSAPIResponse::attachAttempt(AttemptSignal& signal, AttemptCallback callback) {
    if (isFinal(m_state.load()))
        return 0;
    return keep(signal.connect(std::move(callback)));
}

int WSAPIResponse::onSuccess(MessageCallback&& callback) {
    std::lock_guard lock(m_mutex);
    return attach(m_successSignal, std::move(callback), m_state.load() == Completed && m_answer.isSuccess());
}

int WSAPIResponse::onSuccess(const MessageCallback& callback) {
    return onSuccess(MessageCallback(callback));
}

int WSAPIResponse::onError(MessageCallback&& callback) {
    std::lock_guard lock(m_mutex);
    return attach(m_errorSignal, std::move(callback), m_state.load() == Completed && !m_answer.isSuccess());
}

int WSAPIResponse::onError(const MessageCallback& callback) {
    return onError(MessageCallback(callback));
}

int WSAPIResponse::onFinished(MessageCallback&& callback) {
    std::lock_guard lock(m_mutex);
    return attach(m_finishedSignal, std::move(callback), isFinal(m_state.load()));
}

int WSAPIResponse::onFinished(const MessageCallback& callback) {
    return onFinished(MessageCallback(callback));
}

int WSAPIResponse::onTimedOut(AttemptCallback&& callback) {
    return attachAttempt(m_timedOutSignal, std::move(callback));
}

int WSAPIResponse::onTimedOut(const AttemptCallback& callback) {
    return attachAttempt(m_timedOutSignal, AttemptCallback(callback));
}

int WSAPIResponse::onResent(AttemptCallback&& callback) {
    return attachAttempt(m_resentSignal, std::move(callback));
}

int WSAPIResponse::onResent(const AttemptCallback& callback) {
    return attachAttempt(m_resentSignal, AttemptCallback(callback));
}

void WSAPIResponse::disconnect(int id) {
    std::shared_ptr<callback_base> released;
    std::lock_guard lock(m_connectionsMutex);
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    released = std::move(found->second);
    released->disconnect();
    m_connections.erase(found);
}

std::uint32_t WSAPIResponse::attempt() const {
    std::lock_guard lock(m_mutex);
    return m_attempt;
}

IWSAPIResponse::ResponseState WSAPIResponse::state() const {
    std::lock_guard lock(m_mutex);
    return static_cast<ResponseState>(m_state.load());
}

const Message* WSAPIResponse::answer() const {
    std::lock_guard lock(m_mutex);
    return isFinal(m_state.load()) ? &m_answer : nullptr;
}

bool WSAPIResponse::isFinished() const {
    return isFinal(m_state.load());
}

std::string WSAPIResponse::failureName() const {
    return m_spec.answerNames.empty() ? m_spec.name : *m_spec.answerNames.begin();
}

std::int64_t WSAPIResponse::millisSinceSent() const {
    return (steadyNowNs() - m_sentAt) / 1000000;
}

void WSAPIResponse::finish(ResponseState state, const Message& message) {
    // A callback may drop the last owner of this request while it is being ended.
    const std::shared_ptr<WSAPIResponse> self = weak_from_this().lock();
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state.load()))
            return;
        m_timer.stop();
        m_answer = message;
        m_state.store(state);
    }
    if (state == Completed && m_answer.status() == Message::kStatusNotNumber)
        getLogger().error(
            "Answer '{}' to request '{}' ({}) has a status that is not a number; the request fails",
            m_answer.name(), m_spec.name, m_answer.requestId());
    if (state == Completed && m_answer.isSuccess()) {
        m_successSignal.emit(m_answer);
    } else {
        if (state == Completed)
            reportError(m_answer);
        m_errorSignal.emit(m_answer);
    }
    m_finishedSignal.emit(m_answer);
    std::unordered_map<int, std::shared_ptr<callback_base>> released;
    {
        std::lock_guard lock(m_connectionsMutex);
        released.swap(m_connections);
    }
}

void WSAPIResponse::complete(const Message& message) {
    finish(Completed, message);
}

void WSAPIResponse::cancel() {
    finish(Cancelled, Message(failureName(), RequestCancelled));
}

void WSAPIResponse::deliver(const Message& message) {
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state.load()))
            return;
        m_timer.stop();
    }
    auto end = [weak = weak_from_this(), message] {
        if (const auto self = weak.lock())
            self->complete(message);
    };
    if (m_service)
        m_service->runOnMainThread(std::move(end));
    else
        end();
}

void WSAPIResponse::armTimeout() {
    m_timer.setCallback([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->checkTimeout();
    });
    m_timer.setInterval(m_spec.timeoutMs);
    m_timer.restart();
}

void WSAPIResponse::markSent() {
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state.load()))
            return;
        m_sentAt = steadyNowNs();
        m_state.store(Sent);
        if (!m_spec.answerNames.empty()) {
            armTimeout();
            return;
        }
    }
    complete(Message(m_spec.name, EmptyResponseNames));
}

void WSAPIResponse::handleSendFailure() {
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state.load()))
            return;
        if (m_attempt < m_spec.retryLimit) {
            m_timer.stop();
            auto check = [weak = weak_from_this()] {
                if (const auto self = weak.lock())
                    self->checkTimeout();
            };
            if (m_service)
                m_service->runOnMainThread(std::move(check));
            return;
        }
    }
    complete(Message(failureName(), WebSocketError));
    getLogger().error("Failed to send request '{}': network error", m_spec.name);
}

void WSAPIResponse::checkTimeout() {
    const std::shared_ptr<WSAPIResponse> self = shared_from_this();
    std::uint32_t attempt = 0;
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state.load()))
            return;
        const float seconds = static_cast<float>(steadyNowNs() - m_sentAt) / 1e9f;
        getLogger().error("Request '{}' ({}) timed out after {:3} sec. (Attempt: {})", m_spec.name,
                          m_spec.requestId(), seconds, m_attempt);
        reportTimeout();
        if (m_attempt < m_spec.retryLimit) {
            m_timer.setCallback([weak = weak_from_this()] {
                if (const auto request = weak.lock())
                    request->resend();
            });
            // The wait before the re-send counts from now, whatever ran on the timer before.
            m_timer.setInterval(m_spec.retryDelay(m_attempt));
            m_timer.restart();
            m_state.store(WaitingToResend);
            ++m_attempt;
            m_timedOutSignal.emit(m_attempt);
            postLater<WSAPIRequestTimedOut>(m_channel, self);
            return;
        }
        attempt = m_attempt;
    }
    complete(Message(failureName(), RequestTimedOut));
    getLogger().error("Retries limit ({}) reached on request '{}'", attempt, m_spec.name);
}

void WSAPIResponse::resend() {
    const std::shared_ptr<WSAPIResponse> self = shared_from_this();
    {
        std::lock_guard lock(m_mutex);
        if (isFinal(m_state.load()))
            return;
        m_state.store(Sent);
        m_sentAt = steadyNowNs();
        const ByteArray envelope = m_spec.buildEnvelope();
        const bool sent = m_service && (m_service->isRequestDisabled(m_spec.name) ||
                                        m_service->sendText(reinterpret_cast<const char*>(envelope.data()),
                                                            envelope.size(), m_channel));
        if (sent) {
            m_resentSignal.emit(m_attempt);
            postLater<WSAPIRequestRetired>(m_channel, self);
            armTimeout();
            return;
        }
    }
    handleSendFailure();
}

void WSAPIResponse::reportTimeout() const {
    if (m_service && m_service->isRequestDisabled(m_spec.name))
        return;
    VozAnalyticEvent event(AnalyticEventKind::System, "wsapi-timeout");
    event.addStringParam("front", websocketFront())
        .addStringParam("name", m_spec.name)
        .addStringParam("microservice", m_spec.microservice)
        .addIntParam("duration", millisSinceSent())
        .addIntParam("attempt", static_cast<std::int64_t>(m_attempt) + 1)
        .addStringParam("endpoint", m_service ? m_service->channelHost(m_channel) : std::string())
        .setTechnicalLogs(true);
    sendAnalyticEvent(event);
}

void WSAPIResponse::reportError(const Message& message) const {
    if (m_service && m_service->isRequestDisabled(m_spec.name))
        return;
    const std::string endpoint = m_service ? m_service->channelHost(m_channel) : std::string();
    VozAnalyticEvent event(AnalyticEventKind::System, "wsapi-error");
    event.addStringParam("front", websocketFront())
        .addStringParam("name", message.name())
        .addStringParam("microservice", message.msName())
        .addIntParam("duration", millisSinceSent())
        .addStringParam("message", message.text())
        .addStringParam("status_code", errorKindName(message.status()))
        .addStringParam("endpoint", endpoint)
        .setTechnicalLogs(true);
    sendAnalyticEvent(event);
    if (!trafficRecorderActive())
        return;
    const std::int64_t now = vizevod::toMilliseconds(vizevod::VozClock::localNow());
    TrafficRecord record;
    record.setRequest(std::make_shared<NetworkTrafficEvent>(
        "websocket", 0, endpoint, message.name() + " " + message.requestId(), now, now, 0,
        static_cast<std::uint32_t>(message.text().size())));
    record.setSucceeded(false);
    record.setFailureText(errorKindName(message.status()));
    record.finish();
}

} // namespace F2::services::wsapi
