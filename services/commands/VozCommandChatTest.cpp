#include "services/commands/VozCommandChat.h"

#include "services/commands/testing/CommandTestBench.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;

struct RequestCase {
    std::function<std::string(VozCommandChat&)> call;
    const char* msg;
    const char* answer;
};

// Each request's "msg" as the platform's chat expects it, and the answer that ends it.
TEST(VozCommandChatTest, RequestEnvelopes) {
    const RequestCase cases[] = {
        {[](auto& c) { return c.denyChatSupportBot("m1"); },
         R"({"name":"deny-chat-support-bot","version":"1.0","body":{"message_id":"m1"}})",
         "confirmation-deny-chat-support-bot"},
        {[](auto& c) { return c.likeChatMessage("m1", false); },
         R"({"name":"like-chat-message","version":"1.0","body":{"message_id":"m1","like":false}})",
         "confirmation-like-chat-message"},
        {[](auto& c) { return c.moderateChat("m1", true, 3600, "spam"); },
         R"({"name":"moderate-chat","version":"1.0","body":{"message_id":"m1","is_delete_message":true,"duration":3600,"reason":"spam"}})",
         "confirmation-moderate-chat"},
        {[](auto& c) { return c.rateSupportChat("m1", 5, "ok \"great\""); },
         R"({"name":"rate-support-chat","version":"1.0","body":{"message_id":"m1","rate":5,"comment":"ok \"great\""}})",
         "confirmation-rate-support-chat"},
        {[](auto& c) { return c.readChatMessage("r1"); },
         R"({"name":"read-chat-message","version":"1.0","body":{"room_id":"r1"}})",
         "confirmation-read-chat-message"},
        {[](auto& c) { return c.requestChatMessage("r1", 1700000000123, 50); },
         R"({"name":"request-chat-message","version":"1.0","body":{"room_id":"r1","timestamp":1700000000123,"limit":50}})",
         "chat-message"},
        {[](auto& c) { return c.requestChatMissingMessage("r1", "a", "b", 20); },
         R"({"name":"request-chat-missing-message","version":"1.0","body":{"room_id":"r1","from_id":"a","to_id":"b","limit":20}})",
         "chat-missing-message"},
        {[](auto& c) { return c.requestChatRoom(); }, R"({"name":"request-chat-room","version":"1.0"})",
         "chat-room"},
        {[](auto& c) { return c.requestChatMessageSuggestions(); },
         R"({"name":"request-chat-message-suggestions","version":"1.0","body":{"room_id":"support"}})",
         "chat-message-suggestions"},
        {[](auto& c) { return c.requestChatClientManagerOnline(7); },
         R"({"name":"request-chat-client-manager-online","version":"1.0","body":{"client_manager_id":"7"}})",
         "chat-client-manager-online"},
        {[](auto& c) { return c.resolveChatSupport("m1", true); },
         R"({"name":"resolve-chat-support","version":"1.0","body":{"message_id":"m1","is_resolved":true}})",
         "confirmation-resolve-chat-support"},
        {[](auto& c) { return c.sendChatHeartbeat("r1"); },
         R"({"name":"send-chat-heartbeat","version":"1.0","body":{"room_id":"r1"}})",
         "confirmation-send-chat-heartbeat"},
        {[](auto& c) { return c.sendChatMessage("q1", "r1", "hi", false, "", {}); },
         R"({"name":"send-chat-message","version":"2.0","body":{"request_id":"q1","room_id":"r1","text":"hi","use_bot":false}})",
         "confirmation-send-chat-message"},
        {[](auto& c) {
             return c.sendChatMessage("q1", "r1", "hi", true, "s9", {"f1", "f2"});
         },
         R"({"name":"send-chat-message","version":"2.0","body":{"request_id":"q1","room_id":"r1","text":"hi","use_bot":true,"suggestion_id":"s9","attachments":["f1","f2"]}})",
         "confirmation-send-chat-message"},
        {[](auto& c) { return c.sendChatMessage("q1", "r1", "hi", true, "", {"f1"}); },
         R"({"name":"send-chat-message","version":"2.0","body":{"request_id":"q1","room_id":"r1","text":"hi","use_bot":true,"attachments":["f1"]}})",
         "confirmation-send-chat-message"},
        {[](auto& c) { return c.sendChatTextTyping("r1", "typ"); },
         R"({"name":"send-chat-text-typing","version":"1.0","body":{"room_id":"r1","text":"typ"}})",
         "confirmation-send-chat-text-typing"},
        {[](auto& c) { return c.sendChatTyping("r1"); },
         R"({"name":"send-chat-typing","version":"1.0","body":{"room_id":"r1"}})",
         "confirmation-send-chat-typing"},
    };
    CommandTestBench bench;
    VozCommandChat chat;
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.msg);
        const std::string id = c.call(chat);
        ASSERT_FALSE(bench.wire().empty());
        EXPECT_EQ(bench.wire().back(), R"({"name":"sendMessage","request_id":")" + id +
                                           R"(","local_time":T,"msg":)" + c.msg + "}");
        const auto& spec = bench.client->requests.back()->spec();
        EXPECT_EQ(spec.answerNames.count(c.answer), 1u);
        EXPECT_EQ(spec.timeout(), 8000);
        EXPECT_EQ(spec.retryLimit, 0u);
        EXPECT_TRUE(bench.client->requests.back()->recordTraffic);
    }
}

struct SubscriptionCase {
    std::function<void(VozCommandChat&)> subscribe;
    std::function<void(VozCommandChat&)> unsubscribe;
    const char* key;
};

TEST(VozCommandChatTest, SubscriptionsAndTheirKeys) {
    const SubscriptionCase cases[] = {
        {[](auto& c) { c.subscribeClientManagerOnlineChanged(42); },
         [](auto& c) { c.unsubscribeClientManagerOnlineChanged(42); },
         R"({"name":"chat-client-manager-online-changed","version":"1.0","params":{"routingFilters":{"client_manager_id":"42"}}})"},
        {[](auto& c) { c.subscribeChatMessageGenerated(); },
         [](auto& c) { c.unsubscribeChatMessageGenerated(); },
         R"({"name":"chat-message-generated","version":"1.0"})"},
        {[](auto& c) { c.subscribeChatMessageLiked(); }, [](auto& c) { c.unsubscribeChatMessageLiked(); },
         R"({"name":"chat-message-liked","version":"1.0"})"},
        {[](auto& c) { c.subscribeChatTyping(); }, [](auto& c) { c.unsubscribeChatTyping(); },
         R"({"name":"chat-typing","version":"1.0"})"},
        {[](auto& c) { c.subscribeChatOnlineUsersChanged("r1"); },
         [](auto& c) { c.unsubscribeChatOnlineUsersChanged("r1"); },
         R"({"name":"chat-online-users-changed","version":"1.0","params":{"routingFilters":{"room_id":"r1"}}})"},
        {[](auto& c) { c.subscribeChatMessagePublicGenerated("r1"); },
         [](auto& c) { c.unsubscribeChatMessagePublicGenerated("r1"); },
         R"({"name":"chat-message-public-generated","version":"1.0","params":{"routingFilters":{"room_id":"r1"}}})"},
        {[](auto& c) { c.subscribeChatRoomGenerated(); }, [](auto& c) { c.unsubscribeChatRoomGenerated(); },
         R"({"name":"chat-room-generated","version":"1.0"})"},
    };
    CommandTestBench bench;
    VozCommandChat chat;
    for (const SubscriptionCase& c : cases) {
        SCOPED_TRACE(c.key);
        c.subscribe(chat);
        ASSERT_FALSE(chat.eventSubscriptions()->empty());
        const EventSubscriptionEntry& entry = chat.eventSubscriptions()->back();
        EXPECT_EQ(entry.key, c.key);
        c.unsubscribe(chat);
        EXPECT_FALSE(entry.desired);
        EXPECT_FALSE(entry.subscription->isActive());
        // Subscribing again revives the same subscription.
        c.subscribe(chat);
        EXPECT_TRUE(entry.subscription->isActive());
    }
    EXPECT_EQ(bench.client->madeSubscriptions.size(), std::size(cases));
    const auto& sent = bench.client->madeSubscriptions[0]->spec();
    EXPECT_EQ(sent.version, "1.0");
    EXPECT_TRUE(sent.microservice.empty());
}

// The two events the chat only ever withdraws.
TEST(VozCommandChatTest, PublicLikesAndTypingAreOnlyWithdrawn) {
    CommandTestBench bench;
    VozCommandChat chat;
    VozBusCommand other(chat.eventSubscriptions());
    other.subscribeEventFiltered("chat-public-typing", {{"room_id", "r1"}}, "1.0", "");
    other.subscribeEventFiltered("chat-message-public-liked", {{"room_id", "r1"}}, "1.0", "");
    chat.unsubscribeChatPublicTyping("r1");
    chat.unsubscribeChatMessagePublicLiked("r1");
    EXPECT_FALSE((*chat.eventSubscriptions())[0].subscription->isActive());
    EXPECT_FALSE((*chat.eventSubscriptions())[1].subscription->isActive());
}

} // namespace
