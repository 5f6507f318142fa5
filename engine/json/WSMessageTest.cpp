#include "engine/json/WSMessage.h"

#include "engine/base/VozClock.h"
#include "engine/json/WSMessageInfo.h"

#include <gtest/gtest.h>
#include <map>

namespace {

WSMessage read(const std::string& text) {
    return WSMessage::fromText(text.data(), text.size());
}

std::map<std::string, std::string> sortedParams(const WSMessage& message) {
    return {message.params().begin(), message.params().end()};
}

TEST(WSMessageTest, RoutingMembersArePulledOutAndTheRestKeptAsCompactText) {
    struct Case {
        const char* label;
        std::string text;
        std::string name;
        std::string msName;
        std::string requestId;
        std::string msg;
        int32_t status;
        std::map<std::string, std::string> params;
    };
    const Case cases[] = {
        {"bare number payload",
         R"({"name":"timeSync","msg":1700000000123})",
         "timeSync",
         "",
         "",
         "1700000000123",
         0,
         {}},
        {"keys in any case",
         R"({"Name":"n","MicroserviceName":"ms","REQUEST_ID":"17","Status":4001})",
         "n",
         "ms",
         "17",
         "",
         4001,
         {}},
        {"payload re-written",
         "{ \"msg\" : { \"a\" : [ 1 , 2.50 , \"x\\/y\" ] } , \"status\" : 200 }",
         "",
         "",
         "",
         R"({"a":[1,2.50,"x/y"]})",
         200,
         {}},
        {"parameters",
         R"({"name":"n","balance_id":12,"extra":{"k":true}})",
         "n",
         "",
         "",
         "",
         0,
         {{"balance_id", "12"}, {"extra", R"({"k":true})"}}},
        {"string payload", R"({"msg":"hi\n"})", "", "", "", R"("hi\n")", 0, {}},
        {"null payload", R"({"msg":null})", "", "", "", "null", 0, {}},
        {"later parameter wins", R"({"p":1,"p":[2]})", "", "", "", "", 0, {{"p", "[2]"}}},
        {"status as written", R"({"status":200.0})", "", "", "", "", 200, {}},
        {"negative status", R"({"status":-1})", "", "", "", "", -1, {}},
        {"status wraps in 32 bits", R"({"status":3000000000})", "", "", "", "", -1294967296, {}},
        {"request id text kept", R"({"request_id":" 0x1 "})", "", "", " 0x1 ", "", 0, {}},
        {"control characters escaped", "{\"msg\":[\"\\u0001\\t\"]}", "", "", "", R"(["\u0001\t"])", 0, {}},
        {"NUL ends the text", std::string("{\"name\":\"n\"}\0junk", 17), "n", "", "", "", 0, {}},
        {"routing member holding a container",
         R"({"name":{"msg":1},"status":200,"x":1})",
         "",
         "",
         "",
         "",
         200,
         {{"x", "1"}}},
        // A status that is no number reads as one that no success test passes.
        {"status as text", R"({"status":"4000","msg":1})", "", "", "", "1", WSMessage::kStatusNotNumber, {}},
        {"status as object",
         R"({"status":{"code":0},"name":"n"})",
         "n",
         "",
         "",
         "",
         WSMessage::kStatusNotNumber,
         {}},
        {"status as array", R"({"status":[200]})", "", "", "", "", WSMessage::kStatusNotNumber, {}},
        {"status null",
         R"({"status":null,"request_id":"7"})",
         "",
         "",
         "7",
         "",
         WSMessage::kStatusNotNumber,
         {}},
        {"status true", R"({"status":true})", "", "", "", "", WSMessage::kStatusNotNumber, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WSMessage message = read(c.text);
        EXPECT_EQ(message.name(), c.name);
        EXPECT_EQ(message.msName(), c.msName);
        EXPECT_EQ(message.requestId(), c.requestId);
        EXPECT_EQ(message.text(), c.msg);
        EXPECT_EQ(message.status(), c.status);
        EXPECT_EQ(sortedParams(message), c.params);
        EXPECT_EQ(message.hasText(), !c.msg.empty());
        EXPECT_EQ(message.hasName(), !c.name.empty());
        EXPECT_EQ(message.hasRequestId(), !c.requestId.empty());
    }
}

// Long members are re-written whole, with every string escaped again as it was written.
TEST(WSMessageTest, LongMembersAreRewrittenWhole) {
    std::string text = R"({"name":"quotes","msg":[)";
    std::string payload = "[";
    std::string param = "{";
    for (int i = 0; i < 3000; ++i) {
        const std::string sep = i ? "," : "";
        const std::string n = std::to_string(i);
        text += sep + " \"q" + n + R"(\t\u0001\"\/\u00e9" , )" + n + ".50 , true";
        payload += sep + "\"q" + n + R"(\t\u0001\"/)" + "\xC3\xA9\"," + n + ".50,true";
        param += sep + "\"k" + n + "\":null";
    }
    text += R"(] , "extra" : )" + param + "}}";
    payload += "]";
    param += "}";

    WSMessage message = read(text);
    EXPECT_EQ(message.name(), "quotes");
    EXPECT_EQ(message.text(), payload);
    EXPECT_EQ(sortedParams(message), (std::map<std::string, std::string>{{"extra", param}}));
}

TEST(WSMessageTest, UnreadableTextGivesTheEmptyMessage) {
    const std::string texts[] = {
        "",
        "   ",
        R"({"name":"n")",
        R"({"name":"n"} x)",
        R"({"name":"n",})",
        R"({"status":NaN})",
        R"({"status":99999999999})",
        R"(["name","n"])",
        R"("n")",
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        WSMessage message = read(text);
        EXPECT_EQ(message.status(), -3);
        EXPECT_FALSE(message.hasName());
        EXPECT_FALSE(message.hasText());
        EXPECT_TRUE(message.params().empty());
    }
    EXPECT_EQ(WSMessage::fromText(nullptr, 0).status(), -3);
    EXPECT_EQ(WSMessage::fromText(R"({"name":"z"})", 0).name(), "z");
}

TEST(WSMessageTest, SockJSArrayFramesCarryTheMessageInTheirFirstString) {
    struct Case {
        const char* label;
        std::string frame;
        int32_t status;
        std::string name;
    };
    const Case cases[] = {
        {"message", R"(a["{\"name\":\"n\",\"status\":200}"])", 200, "n"},
        {"only the first element", R"(a["{\"name\":\"n\"}","junk"])", 0, "n"},
        {"byte-order mark", "a\xEF\xBB\xBF[\"{\\\"name\\\":\\\"b\\\"}\"]", 0, "b"},
        {"empty array", "a[]", -3, ""},
        {"number first", "a[1]", -3, ""},
        {"empty string", R"(a[""])", -3, ""},
        {"not an array", R"(a{"x":1})", -3, ""},
        {"broken", R"(a["{\"name\":\"n\"}")", -3, ""},
        {"lone a", "a", -3, ""},
        {"open frame", "o", -3, ""},
        {"heartbeat", "h", -3, ""},
        {"close frame", R"(c[3000,"Go away!"])", -3, ""},
        {"deep array", "a" + std::string(100000, '['), -3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WSMessage message = WSMessage::fromSockJSFrame(c.frame.data(), c.frame.size());
        EXPECT_EQ(message.status(), c.status);
        EXPECT_EQ(message.name(), c.name);
    }
}

TEST(WSMessageTest, SuccessIsZero200And2000To2999) {
    const std::pair<int32_t, bool> cases[] = {
        {0, true},     {200, true},   {2000, true},   {2500, true},       {2999, true},
        {1999, false}, {3000, false}, {201, false},   {4001, false},      {-1, false},
        {-3, false},   {-200, false}, {-2000, false}, {INT32_MIN, false}, {INT32_MAX, false},
    };
    for (const auto& [status, success] : cases)
        EXPECT_EQ(WSMessage("n", status).isSuccess(), success) << status;
}

TEST(WSMessageTest, ConstructorsAndLogLine) {
    EXPECT_EQ(WSMessage().status(), -3);
    EXPECT_EQ(WSMessage("x").status(), -1);
    EXPECT_EQ(WSMessage("x").name(), "x");

    WSMessage message = read(R"({"name":"n","request_id":"5","status":200,"msg":{"x":1}})");
    EXPECT_EQ(message.toLogString(),
              R"({"name":"n","msName":"","request_id":"5","status":200, "msg":{"x":1}})");
    EXPECT_EQ(WSMessage().toLogString(), R"({"name":"","msName":"","request_id":"","status":-3, "msg":})");
}

TEST(WSMessageTest, MovingEmptiesTheSourceAndCopyingSharesTheTrafficEvent) {
    WSMessage message = read(R"({"name":"n","msg":1,"p":2})");
    auto traffic = std::shared_ptr<F2::NetworkTrafficEvent>(reinterpret_cast<F2::NetworkTrafficEvent*>(0x10),
                                                            [](F2::NetworkTrafficEvent*) {});
    message.setTraffic(traffic);
    WSMessage copy = message;
    EXPECT_EQ(copy.traffic(), traffic);
    EXPECT_EQ(copy.text(), "1");
    WSMessage moved = std::move(message);
    EXPECT_EQ(moved.name(), "n");
    EXPECT_EQ(moved.params().size(), 1u);
    EXPECT_FALSE(message.hasName()); // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(message.hasText());
    EXPECT_TRUE(message.params().empty());
}

TEST(WSMessageTest, InfoIsStampedWithTheServerClock) {
    using namespace std::chrono_literals;
    WSMessage message = read(R"({"name":"n","request_id":"r","status":2001})");
    vizevod::VozClock::setOffset(3600s);
    const auto before = vizevod::VozClock::localNow().time_since_epoch().count();
    WSMessageInfo info(message);
    const auto after = vizevod::VozClock::localNow().time_since_epoch().count();
    vizevod::VozClock::resetForTesting();
    const std::int64_t hour = std::int64_t{3600} * 1000000000;
    EXPECT_GE(info.receivedAt, before + hour);
    EXPECT_LE(info.receivedAt, after + hour);
    EXPECT_EQ(info.status, 2001);
    EXPECT_EQ(info.requestId, "r");
    EXPECT_EQ(info.name, "n");
}

} // namespace
