#include "services/commands/VozModelCommandX.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/VozClock.h"
#include "engine/json/JsonText.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/http/Uri.h"
#include "services/commands/BusCommandTexts.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommandChat.h"
#include "services/commands/VozCommandEconomicCalendar.h"
#include "services/commands/VozCommandTradeRoom.h"
#include "services/commands/VozCommandTrading.h"
#include "services/commands/VozCommandUser.h"
#include "services/model/ModelEvents.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/Envelope.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WebsocketSession.h"

#include <algorithm>

namespace F2 {

namespace {

using core::http::IRequestManager;
using core::http::IResponse;

// Hands the answer to the model caches from whatever worker the request ends on. Whatever came is the
// answer: no status is inspected.
void answerTo(const std::shared_ptr<IResponse>& response, std::weak_ptr<MVMessageQueueImpl> queue,
              const std::shared_ptr<const MVMessageData>& request) {
    response->onFinished([keep = response, queue = std::move(queue), name = "ANSWER " + request->name,
                          id = request->id](IResponse& finished) {
        const std::vector<std::uint8_t> bytes = finished.readAllBytes();
        if (const auto bus = queue.lock())
            bus->postLater<EventMVMessage>(
                makeAnswerRecord(name, std::string(bytes.begin(), bytes.end()), id, 2000, {}, nullptr));
    });
}

// The record's address: its name when that is one, else its destination followed by the name, else the
// API base followed by the name.
std::string urlOf(const MVMessageData& record) {
    if (record.name.find("http") != std::string::npos)
        return record.name;
    if (record.destination.find("http") != std::string::npos)
        return record.destination + record.name;
    return apiBaseUrl() + record.name;
}

} // namespace

VozModelCommandX::VozModelCommandX(std::shared_ptr<MVMessageQueueImpl> queue)
    : m_queue(std::move(queue))
    , m_subscriber(m_queue, "VozModelCommandX") {
    auto subscriptions = std::make_shared<EventSubscriptionList>();
    m_user = std::make_unique<VozCommandUser>(subscriptions);
    m_tradeRoom = std::make_unique<VozCommandTradeRoom>(subscriptions);
    m_chat = std::make_unique<VozCommandChat>(subscriptions);
    m_trading = std::make_unique<VozCommandTrading>(subscriptions);
    m_economicCalendar = std::make_unique<VozCommandEconomicCalendar>(subscriptions);

    m_socketDirectSink = [this](const std::shared_ptr<const MVMessageData>& record) {
        sendRawMessage(record, std::string());
    };
    const std::vector<MessageSink> sinks{
        m_socketDirectSink,
        [this](const std::shared_ptr<const MVMessageData>& record) { toModel(record); },
        [this](const std::shared_ptr<const MVMessageData>& record) { sendApiRequest(record); },
        m_socketDirectSink,
        [this](const std::shared_ptr<const MVMessageData>& record) { sendHttpGet(record); },
    };
    for (VozCommand* command : std::initializer_list<VozCommand*>{
             m_user.get(), m_tradeRoom.get(), m_chat.get(), m_trading.get(), m_economicCalendar.get()})
        command->setSinks(sinks);

    m_subscriber.subscribe<services::WSAPIEventReceived>(
        [this](const std::string& channel, const services::wsapi::Message& message) {
            mirrorSocketMessage(channel, message);
        });
    m_subscriber.subscribe<services::WSAPISocketConnected>(
        [this](const std::string& channel) { onSocketConnected(channel); });
    m_subscriber.subscribe<services::WSAPISocketDisconnected>(
        [this](const std::string& channel, const WebSocket*) { onSocketDisconnected(channel); });
    m_reconnectTimer.setRepeat(false);
    m_reconnectTimer.setCallback([this] { connectSocket(); });
}

VozModelCommandX::~VozModelCommandX() {
    m_reconnectTimer.stop();
}

void VozModelCommandX::connectSocket() {
    auto* client = services::getService<services::IWSAPIService>();
    if (!client || client->isConnected(defaultChannelName()))
        return;
    client->connect(defaultChannelName(), websocketAddress(), 0);
    m_closedOnPurpose = false;
}

void VozModelCommandX::disconnectSocket() {
    auto* client = services::getService<services::IWSAPIService>();
    if (client && client->isConnected(defaultChannelName()))
        client->disconnect(defaultChannelName());
    m_closedOnPurpose = true;
}

bool VozModelCommandX::forceReconnectSocket() {
    getLogger().trace("forceReconnectSocket");
    auto* client = services::getService<services::IWSAPIService>();
    return client && client->reconnect(defaultChannelName(), core::http::Uri());
}

void VozModelCommandX::performSocketLogin(const std::string& token) {
    auto* client = services::getService<services::IWSAPIService>();
    const std::string clientSessionId = m_clientSessionId ? m_clientSessionId() : std::string();
    getLogger().trace("Performing socket login");
    if (!client || !client->isConnected(defaultChannelName())) {
        getLogger().error("Failed to authorize in WS: WebSocket is not connected");
        return;
    }
    getLogger().trace("Sending authenticate");
    const std::string body = services::wsapi::authenticateBody(token, websocketSessionId(), clientSessionId);
    sendRawMessage(makeSocketRecord("authenticate", body, std::string(), 0), "socket-connect");
}

void VozModelCommandX::sendRawMessage(const std::shared_ptr<const MVMessageData>& record,
                                      const std::string& trafficName) {
    if (!record)
        return;
    toModel(record);
    auto* client = services::getService<services::IWSAPIService>();
    if (!client)
        return;
    const std::string text = messageEnvelopeText(*record);
    if (trafficName.empty())
        client->sendText(text.c_str(), text.size(), defaultChannelName());
    else
        client->sendNamedText(text.c_str(), text.size(), defaultChannelName(), trafficName);
    if (m_messageLog)
        m_messageLog(record);
}

void VozModelCommandX::setLang(const std::string& language) {
    m_socketDirectSink(makeSocketRecord("setLang", language, std::string(), 0));
}

void VozModelCommandX::setOptions() {
    json::JsonValue options = json::JsonValue::emptyObject();
    options.set("sendResults", json::JsonValue(true));
    const json::ByteArray bytes = json::serialize(options, false);
    m_socketDirectSink(
        makeHttpMessage("setOptions", std::string(bytes.begin(), bytes.end()), apiBaseUrl(), {}));
}

void VozModelCommandX::toModel(const std::shared_ptr<const MVMessageData>& record) const {
    if (m_queue && record)
        m_queue->postLater<EventMVMessage>(record);
}

void VozModelCommandX::sendApiRequest(const std::shared_ptr<const MVMessageData>& record) {
    if (!record)
        return;
    toModel(record);
    const bool get = record->format != "POST";
    send(record, get, urlOf(*record), get ? record->data : std::string(), 10);
}

void VozModelCommandX::sendHttpGet(const std::shared_ptr<const MVMessageData>& record) {
    if (!record)
        return;
    toModel(record);
    if (record->format != "GET")
        return;
    std::string url = urlOf(*record);
    if (!record->data.empty())
        url += "/" + record->data;
    send(record, true, url, std::string(), -1);
}

void VozModelCommandX::send(const std::shared_ptr<const MVMessageData>& record, bool get,
                            const std::string& url, const std::string& query, std::int32_t maxRedirects) {
    IRequestManager* http = AppContext::requestManager();
    if (!http) {
        getLogger().error("There is no request manager here!");
        return;
    }
    core::http::Request request{core::http::Uri(url)};
    if (!query.empty()) {
        core::http::Uri withQuery = request.uri();
        withQuery.setQuery(query);
        request.setUri(std::move(withQuery));
    }
    for (const auto& [name, value] : record->arguments)
        request.setHeader(name, value);
    if (maxRedirects >= 0)
        request.setMaxRedirects(maxRedirects);
    // The session's cookies go to the platform's own hosts only.
    request.setNoCookies(isForeignHost(url));
    const std::shared_ptr<IResponse> response =
        get ? http->get(request)
            : http->post(request, std::vector<std::uint8_t>(record->data.begin(), record->data.end()));
    if (response)
        answerTo(response, m_queue, record);
    if (m_messageLog)
        m_messageLog(record);
}

void VozModelCommandX::mirrorSocketMessage(const std::string& channel,
                                           const services::wsapi::Message& message) {
    if (channel != defaultChannelName())
        return;
    MVMessageData::Arguments arguments(message.params().begin(), message.params().end());
    toModel(makeAnswerRecord("SOCKET " + message.name(), message.text(), message.requestId(),
                             static_cast<std::uint32_t>(message.status()), arguments, message.traffic()));
}

void VozModelCommandX::onSocketDisconnected(const std::string& channel) {
    if (channel != defaultChannelName())
        return;
    setWebsocketFrontReceived(false);
    if (m_closedOnPurpose)
        return;
    if (m_lossCount == 0) {
        m_lostAt = nowNs();
        m_internetProblem->store(false);
        if (IRequestManager* http = AppContext::requestManager())
            http->checkConnectivity(
                [problem = m_internetProblem](bool reachable) { problem->store(!reachable); });
    }
    ++m_lossCount;
    m_reconnectTimer.stop();
    m_reconnectTimer.setInterval(std::max<std::int64_t>(2000, 500 * static_cast<std::int64_t>(m_lossCount)));
    m_reconnectTimer.start();
}

void VozModelCommandX::onSocketConnected(const std::string& channel) {
    if (channel != defaultChannelName())
        return;
    if (m_lossCount != 0) {
        const std::int64_t reconnectDurationMs = (nowNs() - m_lostAt) / 1000000;
        m_subscriber.subscribe<EventFullProfile>(
            [this, reconnectDurationMs] { reportConnectionLoss(reconnectDurationMs); });
    }
    m_lossCount = 0;
    m_reconnectTimer.stop();
}

void VozModelCommandX::reportConnectionLoss(std::int64_t reconnectDurationMs) {
    m_subscriber.unsubscribe<EventFullProfile>();
    const std::int64_t sinceLoss = (nowNs() - m_lostAt) / 1000000;
    VozAnalyticEvent event(AnalyticEventKind::System, "ws-connection-lost");
    event.addIntParam("reconnect_duration", reconnectDurationMs)
        .addIntParam("auth_duration", sinceLoss)
        .addIntParam("ready_duration", sinceLoss)
        .addStringParam("internet_problem", m_internetProblem->load() ? "true" : "false")
        .setTechnicalLogs(true);
    sendAnalyticEvent(event);
}

std::int64_t VozModelCommandX::nowNs() const {
    if (m_nowNs)
        return m_nowNs();
    return vizevod::VozClock::localNow().time_since_epoch().count();
}

} // namespace F2
