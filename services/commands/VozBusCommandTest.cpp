#include "services/commands/VozBusCommand.h"

#include "engine/json/JsonText.h"
#include "services/commands/BusCommandTexts.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/testing/CommandTestBench.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;
using services::wsapi::IWSAPISubscription;
using services::wsapi::Message;

const char* kHead = R"({"name":"sendMessage","request_id":")";

std::string envelope(const std::string& id, const std::string& msg) {
    return kHead + id + R"(","local_time":T,"msg":)" + msg + "}";
}

TEST(VozBusCommandTest, SecondsBecomeTimeOutsAndRetries) {
    CommandTestBench bench;
    VozBusCommand command;
    const std::string plain = command.sendRequest("get-faq", "{}", "1.0", "faq", 0, "", true);
    const std::string timed = command.sendRequest("get-currency", "{}", "5.0", "currency", 2, "core", false);
    ASSERT_EQ(bench.client->requests.size(), 2u);
    const auto& first = bench.client->requests[0];
    EXPECT_EQ(first->spec().requestId(), plain);
    EXPECT_EQ(first->spec().timeout(), 8000);
    EXPECT_EQ(first->spec().retryLimit, 0u);
    EXPECT_TRUE(first->recordTraffic);
    EXPECT_EQ(first->channel, "default");
    const auto& second = bench.client->requests[1];
    EXPECT_EQ(second->spec().timeout(), 2000);
    EXPECT_EQ(second->spec().retryLimit, 10u);
    EXPECT_EQ(second->spec().answerNames.count("currency"), 1u);
    EXPECT_FALSE(second->recordTraffic);
    EXPECT_EQ(bench.wire(),
              (services::wsapi::testing::WireLog{
                  envelope(plain, R"({"name":"get-faq","version":"1.0","body":{}})"),
                  envelope(timed, R"({"name":"core.get-currency","version":"5.0","body":{}})")}));
}

TEST(VozBusCommandTest, ABodyThatIsNotJsonSendsNothingButKeepsItsId) {
    CommandTestBench bench;
    VozBusCommand command;
    const std::string id = command.sendRequest("x", "{broken", "1.0", "y", 0, "", true);
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(bench.wire().empty());
    ASSERT_EQ(bench.client->requests.size(), 1u);
    EXPECT_FALSE(bench.client->requests[0]->spec().enabled);
}

TEST(VozBusCommandTest, FieldBodies) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<std::vector<RoutingFilter>, const char*> cases[] = {
        {{}, "{}"},
        {{{"name", "EUR"}}, R"({"name":"EUR"})"},
        {{{"position_id", std::int64_t{42}}, {"auto_margin_call", true}},
         R"({"position_id":42,"auto_margin_call":true})"},
        {{{"text", "say \"hi\"\n"}, {"n\"ame", -7}}, R"({"text":"say \"hi\"\n","n"ame":-7})"},
        {{{"a", nan}, {"b", 0.1}, {"c", 1e-05}, {"d", std::numeric_limits<double>::infinity()}},
         R"({"a":null,"b":0.1,"c":1e-05,"d":null})"},
        {{{"take_profit_value", 65432.123456}, {"stop_lose_value", 6666.447001}},
         R"({"take_profit_value":65432.123456,"stop_lose_value":6666.447001})"},
        {{RoutingFilter::raw("extra", R"({"k":"v"})")}, R"({"extra":{"k":"v"}})"},
    };
    for (const auto& [fields, text] : cases)
        EXPECT_EQ(fieldsText(fields), text);
}

TEST(VozBusCommandTest, WithoutAClientNothingIsSent) {
    CommandTestBench bench(false);
    VozBusCommand command;
    EXPECT_EQ(command.sendRequest("get-faq", "{}", "1.0", "faq", 0, "", true), "");
    EXPECT_EQ(command.sendJsonRequest("get-faq", json::JsonValue::emptyObject(), "1.0", "faq", 0), "");
    command.subscribeEvent("chat-typing", "", "1.0", "");
    EXPECT_TRUE(command.eventSubscriptions()->empty());
    command.resubscribeDesired();
}

TEST(VozBusCommandTest, SubscriptionKeys) {
    EXPECT_EQ(subscriptionKey("chat-typing", "", "1.0", ""), R"({"name":"chat-typing","version":"1.0"})");
    EXPECT_EQ(
        subscriptionKey("order-changed", "portfolio", "2.0", R"({"user_id":7})"),
        R"({"name":"order-changed","microserviceName":"portfolio","version":"2.0","params":{"routingFilters":{"user_id":7}}})");
}

TEST(VozBusCommandTest, OneSubscriptionPerKeyRenewedWhenInactive) {
    CommandTestBench bench;
    VozBusCommand command;
    command.subscribeEventFiltered("order-changed", {{"user_id", std::int64_t{7}}}, "2.0", "portfolio");
    command.subscribeEventFiltered("order-changed", {{"user_id", std::int64_t{7}}}, "2.0", "portfolio");
    ASSERT_EQ(bench.client->madeSubscriptions.size(), 1u);
    auto& made = *bench.client->madeSubscriptions[0];
    EXPECT_EQ(made.resubscribeCount, 0);
    EXPECT_EQ(bench.client->subscriptionChannels[0], "default");
    EXPECT_EQ(made.spec().routingFilters(), json::parseString(R"({"user_id":7})"));

    made.setStatus(IWSAPISubscription::Inactive);
    command.subscribeEventFiltered("order-changed", {{"user_id", std::int64_t{7}}}, "2.0", "portfolio");
    EXPECT_EQ(made.resubscribeCount, 1);
    EXPECT_EQ(bench.client->madeSubscriptions.size(), 1u);

    // Another command of the same list sees the same subscription.
    VozBusCommand sibling(command.eventSubscriptions());
    sibling.subscribeEventFiltered("order-changed", {{"user_id", std::int64_t{7}}}, "2.0", "portfolio");
    EXPECT_EQ(bench.client->madeSubscriptions.size(), 1u);
}

TEST(VozBusCommandTest, UnsubscribingAndRenewingDesiredSubscriptions) {
    CommandTestBench bench;
    VozBusCommand command;
    command.unsubscribeEvent("never", "", "1.0", "");
    EXPECT_TRUE(bench.wire().empty());

    command.subscribeEvent("chat-typing", "", "1.0", "");
    command.subscribeEvent("chat-room-generated", "", "1.0", "");
    auto& typing = *bench.client->madeSubscriptions[0];
    auto& rooms = *bench.client->madeSubscriptions[1];

    command.unsubscribeEvent("chat-typing", "", "1.0", "");
    EXPECT_FALSE((*command.eventSubscriptions())[0].desired);
    // Lost with its socket: it stays desired and comes back.
    rooms.setStatus(IWSAPISubscription::Inactive);
    command.unsubscribeEvent("chat-room-generated", "", "1.0", "");
    EXPECT_TRUE((*command.eventSubscriptions())[1].desired);

    command.resubscribeDesired();
    EXPECT_EQ(typing.resubscribeCount, 0);
    EXPECT_EQ(rooms.resubscribeCount, 1);
    EXPECT_TRUE(rooms.isActive());

    const std::string sub = R"({"name":"subscribeMessage","request_id":")";
    EXPECT_EQ(bench.wire().size(), 4u);
    EXPECT_EQ(bench.wire()[2], R"({"name":"unsubscribeMessage","request_id":")" +
                                   typing.spec().subscriptionId() +
                                   R"(","local_time":T,"msg":{"name":"chat-typing","version":"1.0"}})");
    EXPECT_EQ(bench.wire()[3],
              sub + rooms.spec().subscriptionId() +
                  R"(","local_time":T,"msg":{"name":"chat-room-generated","version":"1.0"}})");
}

TEST(VozBusCommandTest, FinishedRequestsLeaveThePendingListOnce) {
    CommandTestBench bench;
    auto command = std::make_unique<VozBusCommand>();
    command->sendRequest("a", "{}", "1.0", "b", 0, "", true);
    command->sendRequest("c", "{}", "1.0", "d", 0, "", true);
    EXPECT_EQ(command->pendingRequestCount(), 2u);
    bench.client->requests[0]->complete(Message("b", 0));
    bench.client->requests[0]->complete(Message("b", 0));
    EXPECT_EQ(command->pendingRequestCount(), 1u);

    bench.client->requests[1]->cancel();
    EXPECT_EQ(command->pendingRequestCount(), 0u);

    // A request that has ended before its callback is attached leaves at once.
    bench.client->answerAtOnce = Message("f", 0);
    EXPECT_FALSE(command->sendRequest("e", "{}", "1.0", "f", 0, "", true).empty());
    EXPECT_EQ(command->pendingRequestCount(), 0u);

    // The command may go before its requests end.
    bench.client->answerAtOnce.reset();
    command->sendRequest("g", "{}", "1.0", "h", 0, "", true);
    command.reset();
    bench.client->requests.back()->complete(Message("h", 0));
}

TEST(VozBusCommandTest, LegacySubscriptionTexts) {
    EXPECT_EQ(eventSubscriptionText("x", "", false), "x");
    EXPECT_EQ(eventSubscriptionText("x", R"({"a":1})", false), R"({ "event": "x", "params":{"a":1} })");
    EXPECT_EQ(eventSubscriptionText("x", R"({"a":1})", true), R"({ "name": "x", "version": "1.0" })");
}

TEST(VozBusCommandTest, RawMessageEnvelopes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "a" : 1 })", R"({"a":1})"},
        {"hello", R"("hello")"},
        {"", R"("")"},
    };
    for (const auto& [data, msg] : cases) {
        const auto record = makeSocketRecord("setOptions", data, "", 0);
        EXPECT_EQ(services::wsapi::testing::normalisedEnvelope(messageEnvelopeText(*record)),
                  R"({"name":"setOptions","request_id":")" + record->id + R"(","local_time":T,"msg":)" + msg +
                      "}");
    }
}

} // namespace
