#pragma once

#include "services/commands/VozBusCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// The chat's calls: rooms, messages, likes, moderation, typing, the support bot and its rating, and the
// online state of a client manager. Requests go with version "1.0" (sending a message "2.0"), the default
// time-out, and return their request id; events are subscribed with version "1.0".
class VozCommandChat : public VozBusCommand {
public:
    using VozBusCommand::VozBusCommand;

    std::string denyChatSupportBot(const std::string& messageId);
    std::string likeChatMessage(const std::string& messageId, bool like);
    std::string moderateChat(const std::string& messageId, bool deleteMessage, std::int64_t duration,
                             const std::string& reason);
    std::string rateSupportChat(const std::string& messageId, std::int32_t rate, const std::string& comment);
    std::string readChatMessage(const std::string& roomId);
    std::string requestChatMessage(const std::string& roomId, std::int64_t timestamp, std::int32_t limit);
    std::string requestChatMissingMessage(const std::string& roomId, const std::string& fromId,
                                          const std::string& toId, std::int32_t limit);
    std::string requestChatRoom();
    std::string requestChatMessageSuggestions();
    std::string requestChatClientManagerOnline(std::int32_t clientManagerId);
    std::string resolveChatSupport(const std::string& messageId, bool resolved);
    std::string sendChatHeartbeat(const std::string& roomId);
    std::string sendChatMessage(const std::string& requestId, const std::string& roomId,
                                const std::string& text, bool useBot, const std::string& suggestionId,
                                const std::vector<std::string>& attachments);
    std::string sendChatTextTyping(const std::string& roomId, const std::string& text);
    std::string sendChatTyping(const std::string& roomId);

    void subscribeClientManagerOnlineChanged(std::int32_t clientManagerId);
    void unsubscribeClientManagerOnlineChanged(std::int32_t clientManagerId);
    void subscribeChatMessageGenerated();
    void unsubscribeChatMessageGenerated();
    void subscribeChatMessageLiked();
    void unsubscribeChatMessageLiked();
    void subscribeChatTyping();
    void unsubscribeChatTyping();
    void subscribeChatOnlineUsersChanged(const std::string& roomId);
    void unsubscribeChatOnlineUsersChanged(const std::string& roomId);
    void subscribeChatMessagePublicGenerated(const std::string& roomId);
    void unsubscribeChatMessagePublicGenerated(const std::string& roomId);
    void subscribeChatRoomGenerated();
    void unsubscribeChatRoomGenerated();
    void unsubscribeChatMessagePublicLiked(const std::string& roomId);
    void unsubscribeChatPublicTyping(const std::string& roomId);

private:
    std::string request(const std::string& name, json::JsonValue body, const std::string& answerName,
                        const std::string& version = "1.0");
    void subscribe(const std::string& event, const std::vector<RoutingFilter>& filters);
    void unsubscribe(const std::string& event, const std::vector<RoutingFilter>& filters);
};

} // namespace F2
