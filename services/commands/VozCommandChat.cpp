#include "services/commands/VozCommandChat.h"

namespace F2 {

using json::JsonValue;

namespace {

const char* kChatVersion = "1.0";

std::vector<RoutingFilter> roomFilter(const std::string& roomId) {
    return {{"room_id", roomId}};
}

std::vector<RoutingFilter> managerFilter(std::int32_t clientManagerId) {
    return {{"client_manager_id", std::to_string(clientManagerId)}};
}

} // namespace

std::string VozCommandChat::request(const std::string& name, JsonValue body, const std::string& answerName,
                                    const std::string& version) {
    return sendJsonRequest(name, std::move(body), version, answerName, 0);
}

void VozCommandChat::subscribe(const std::string& event, const std::vector<RoutingFilter>& filters) {
    if (filters.empty())
        subscribeEvent(event, std::string(), kChatVersion, std::string());
    else
        subscribeEventFiltered(event, filters, kChatVersion, std::string());
}

void VozCommandChat::unsubscribe(const std::string& event, const std::vector<RoutingFilter>& filters) {
    if (filters.empty())
        unsubscribeEvent(event, std::string(), kChatVersion, std::string());
    else
        unsubscribeEventFiltered(event, filters, kChatVersion, std::string());
}

std::string VozCommandChat::denyChatSupportBot(const std::string& messageId) {
    return request("deny-chat-support-bot", JsonValue{{"message_id", messageId}},
                   "confirmation-deny-chat-support-bot");
}

std::string VozCommandChat::likeChatMessage(const std::string& messageId, bool like) {
    return request("like-chat-message", JsonValue{{"message_id", messageId}, {"like", like}},
                   "confirmation-like-chat-message");
}

std::string VozCommandChat::moderateChat(const std::string& messageId, bool deleteMessage,
                                         std::int64_t duration, const std::string& reason) {
    return request("moderate-chat",
                   JsonValue{{"message_id", messageId},
                             {"is_delete_message", deleteMessage},
                             {"duration", static_cast<long long>(duration)},
                             {"reason", reason}},
                   "confirmation-moderate-chat");
}

std::string VozCommandChat::rateSupportChat(const std::string& messageId, std::int32_t rate,
                                            const std::string& comment) {
    return request("rate-support-chat",
                   JsonValue{{"message_id", messageId}, {"rate", rate}, {"comment", comment}},
                   "confirmation-rate-support-chat");
}

std::string VozCommandChat::readChatMessage(const std::string& roomId) {
    return request("read-chat-message", JsonValue{{"room_id", roomId}}, "confirmation-read-chat-message");
}

std::string VozCommandChat::requestChatMessage(const std::string& roomId, std::int64_t timestamp,
                                               std::int32_t limit) {
    return request(
        "request-chat-message",
        JsonValue{{"room_id", roomId}, {"timestamp", static_cast<long long>(timestamp)}, {"limit", limit}},
        "chat-message");
}

std::string VozCommandChat::requestChatMissingMessage(const std::string& roomId, const std::string& fromId,
                                                      const std::string& toId, std::int32_t limit) {
    return request("request-chat-missing-message",
                   JsonValue{{"room_id", roomId}, {"from_id", fromId}, {"to_id", toId}, {"limit", limit}},
                   "chat-missing-message");
}

std::string VozCommandChat::requestChatRoom() {
    return request("request-chat-room", JsonValue(), "chat-room");
}

std::string VozCommandChat::requestChatMessageSuggestions() {
    return request("request-chat-message-suggestions", JsonValue{{"room_id", "support"}},
                   "chat-message-suggestions");
}

std::string VozCommandChat::requestChatClientManagerOnline(std::int32_t clientManagerId) {
    return request("request-chat-client-manager-online",
                   JsonValue{{"client_manager_id", std::to_string(clientManagerId)}},
                   "chat-client-manager-online");
}

std::string VozCommandChat::resolveChatSupport(const std::string& messageId, bool resolved) {
    return request("resolve-chat-support", JsonValue{{"message_id", messageId}, {"is_resolved", resolved}},
                   "confirmation-resolve-chat-support");
}

std::string VozCommandChat::sendChatHeartbeat(const std::string& roomId) {
    return request("send-chat-heartbeat", JsonValue{{"room_id", roomId}}, "confirmation-send-chat-heartbeat");
}

std::string VozCommandChat::sendChatMessage(const std::string& requestId, const std::string& roomId,
                                            const std::string& text, bool useBot,
                                            const std::string& suggestionId,
                                            const std::vector<std::string>& attachments) {
    JsonValue body{{"request_id", requestId}, {"room_id", roomId}, {"text", text}, {"use_bot", useBot}};
    if (!suggestionId.empty())
        body.set("suggestion_id", JsonValue(suggestionId));
    if (!attachments.empty()) {
        JsonValue list = JsonValue::emptyArray();
        for (const std::string& attachment : attachments)
            list.append(JsonValue(attachment));
        body.set("attachments", std::move(list));
    }
    return request("send-chat-message", std::move(body), "confirmation-send-chat-message", "2.0");
}

std::string VozCommandChat::sendChatTextTyping(const std::string& roomId, const std::string& text) {
    return request("send-chat-text-typing", JsonValue{{"room_id", roomId}, {"text", text}},
                   "confirmation-send-chat-text-typing");
}

std::string VozCommandChat::sendChatTyping(const std::string& roomId) {
    return request("send-chat-typing", JsonValue{{"room_id", roomId}}, "confirmation-send-chat-typing");
}

void VozCommandChat::subscribeClientManagerOnlineChanged(std::int32_t clientManagerId) {
    subscribe("chat-client-manager-online-changed", managerFilter(clientManagerId));
}

void VozCommandChat::unsubscribeClientManagerOnlineChanged(std::int32_t clientManagerId) {
    unsubscribe("chat-client-manager-online-changed", managerFilter(clientManagerId));
}

void VozCommandChat::subscribeChatMessageGenerated() {
    subscribe("chat-message-generated", {});
}

void VozCommandChat::unsubscribeChatMessageGenerated() {
    unsubscribe("chat-message-generated", {});
}

void VozCommandChat::subscribeChatMessageLiked() {
    subscribe("chat-message-liked", {});
}

void VozCommandChat::unsubscribeChatMessageLiked() {
    unsubscribe("chat-message-liked", {});
}

void VozCommandChat::subscribeChatTyping() {
    subscribe("chat-typing", {});
}

void VozCommandChat::unsubscribeChatTyping() {
    unsubscribe("chat-typing", {});
}

void VozCommandChat::subscribeChatOnlineUsersChanged(const std::string& roomId) {
    subscribe("chat-online-users-changed", roomFilter(roomId));
}

void VozCommandChat::unsubscribeChatOnlineUsersChanged(const std::string& roomId) {
    unsubscribe("chat-online-users-changed", roomFilter(roomId));
}

void VozCommandChat::subscribeChatMessagePublicGenerated(const std::string& roomId) {
    subscribe("chat-message-public-generated", roomFilter(roomId));
}

void VozCommandChat::unsubscribeChatMessagePublicGenerated(const std::string& roomId) {
    unsubscribe("chat-message-public-generated", roomFilter(roomId));
}

void VozCommandChat::subscribeChatRoomGenerated() {
    subscribe("chat-room-generated", {});
}

void VozCommandChat::unsubscribeChatRoomGenerated() {
    unsubscribe("chat-room-generated", {});
}

void VozCommandChat::unsubscribeChatMessagePublicLiked(const std::string& roomId) {
    unsubscribe("chat-message-public-liked", roomFilter(roomId));
}

void VozCommandChat::unsubscribeChatPublicTyping(const std::string& roomId) {
    unsubscribe("chat-public-typing", roomFilter(roomId));
}

} // namespace F2
