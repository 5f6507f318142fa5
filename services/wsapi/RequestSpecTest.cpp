#include "services/wsapi/RequestSpec.h"

#include "engine/json/JsonText.h"
#include "services/wsapi/WireClock.h"
#include "services/wsapi/testing/EnvelopeText.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace F2::services::wsapi;
using F2::json::JsonValue;
using F2::json::parseString;
using F2::services::wsapi::testing::normalisedEnvelope;

std::string text(const ByteArray& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(RequestSpecTest, Defaults) {
    const RequestSpec spec;
    EXPECT_EQ(spec.timeout(), 2000);
    EXPECT_EQ(spec.retryLimit, 0u);
    EXPECT_FALSE(spec.exponentialBackoff);
    EXPECT_EQ(spec.retryDelays, (std::vector<std::int64_t>{0, 1000, 1000, 2000, 3000, 5000, 8000}));
    EXPECT_TRUE(spec.enabled);
    EXPECT_TRUE(spec.params.isNull());
}

TEST(RequestSpecTest, IdsAreDrawnOnceAndTravelWithMoves) {
    RequestSpec first("a", "b", "1.0");
    RequestSpec second("a", "b", "1.0");
    EXPECT_EQ(std::stoi(second.requestId()), std::stoi(first.requestId()) + 1);

    const std::string id = second.requestId();
    RequestSpec chained = std::move(second).withTimeout(5000).withRetries(3).withParamsText(R"({"x":1})");
    EXPECT_EQ(chained.requestId(), id);
    EXPECT_EQ(chained.timeout(), 5000);
    EXPECT_EQ(chained.retryLimit, 3u);
    RequestSpec moved;
    const std::string movedOverId = moved.requestId();
    moved = std::move(chained);
    EXPECT_EQ(moved.requestId(), id);
    // The chain drew nothing: the next id follows the default spec made above.
    EXPECT_EQ(std::stoi(nextRequestId()), std::stoi(movedOverId) + 1);
}

struct EnvelopeCase {
    const char* label;
    std::function<RequestSpec()> make;
    const char* msg; // the expected "msg" member; null: no envelope
};

TEST(RequestSpecTest, Envelopes) {
    const EnvelopeCase cases[] = {
        {"name only", [] { return RequestSpec("n", "", ""); }, R"({"name":"n"})"},
        {"microservice", [] { return RequestSpec("n", "a", "m", "2.0"); },
         R"({"name":"m.n","version":"2.0"})"},
        {"empty body", [] { return RequestSpec("n", "a", "1.0").withEmptyParams(); },
         R"({"name":"n","version":"1.0","body":{}})"},
        {"body text",
         [] {
             return RequestSpec("get-currency", "currency", "5.0").withParamsText(R"( {"name" : "EUR"} )");
         },
         R"({"name":"get-currency","version":"5.0","body":{"name":"EUR"}})"},
        {"body value",
         [] {
             return RequestSpec(RequestDescriptor{"get-underlying-list", "underlying-list", "svc", "1.0"})
                 .withParams(JsonValue{{"type", "digital-option"}, {"ids", JsonValue::makeArray({1, 2})}});
         },
         R"({"name":"svc.get-underlying-list","version":"1.0","body":{"type":"digital-option","ids":[1,2]}})"},
        {"escaped", [] { return RequestSpec("n\"q", "", "").withParams(JsonValue("a\nb")); },
         R"({"name":"n\"q","body":"a\nb"})"},
        {"no name", [] { return RequestSpec("", "a", "1.0"); }, nullptr},
        {"body not JSON", [] { return RequestSpec("n", "a", "1.0").withParamsText("{oops"); }, nullptr},
        {"empty body text", [] { return RequestSpec("n", "a", "1.0").withParamsText(""); }, nullptr},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const RequestSpec spec = c.make();
        const ByteArray envelope = spec.buildEnvelope();
        if (!c.msg) {
            EXPECT_TRUE(envelope.empty());
            EXPECT_TRUE(spec.buildFramedEnvelope().empty());
            continue;
        }
        EXPECT_EQ(normalisedEnvelope(envelope), R"({"name":"sendMessage","request_id":")" + spec.requestId() +
                                                    R"(","local_time":T,"msg":)" + c.msg + "}");
        // The SockJS form carries the same text as a string in a one-element array.
        const std::string framed = text(spec.buildFramedEnvelope());
        ASSERT_EQ(framed.substr(0, 1), "a");
        const JsonValue array = parseString(framed.substr(1));
        ASSERT_TRUE(array.isArray());
        ASSERT_EQ(array.size(), 1u);
        EXPECT_EQ(normalisedEnvelope(array.at(0).asString()), normalisedEnvelope(envelope));
    }
}

TEST(RequestSpecTest, LocalTimeIsTheSteadyClock) {
    const std::int64_t before = steadyNowMs();
    const JsonValue envelope = parseString(text(RequestSpec("n", "", "").buildEnvelope()));
    EXPECT_GE(envelope.get("local_time").asInt64(), before);
    EXPECT_LE(envelope.get("local_time").asInt64(), steadyNowMs());
}

TEST(RequestSpecTest, RetryDelays) {
    const RequestSpec defaults;
    for (std::uint32_t attempt : {0u, 1u, 5u, 6u, 7u, 8u, 100u}) {
        SCOPED_TRACE(attempt);
        const std::int64_t base = defaults.retryDelays[std::min<std::size_t>(attempt, 6)];
        for (int draw = 0; draw < 20; ++draw) {
            const std::int64_t delay = defaults.retryDelay(attempt);
            EXPECT_GE(delay, base);
            EXPECT_LE(delay, base + 500);
        }
    }
    const RequestSpec none = RequestSpec().withRetryDelays({});
    const RequestSpec exponential = RequestSpec().withExponentialBackoff();
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_LE(none.retryDelay(3), 500);
        EXPECT_EQ(exponential.retryDelay(0), 1000);
        EXPECT_LE(exponential.retryDelay(2), 4000);
        const std::int64_t late = exponential.retryDelay(9);
        EXPECT_GE(late, 1000);
        EXPECT_LE(late, 16000);
    }
}

TEST(RequestSpecTest, AuthenticateBody) {
    EXPECT_EQ(authenticateBody("t\"k", "s1", ""),
              R"({"ssid":"t\"k","protocol":3,"session_id":"s1","client_session_id":""})");
}

TEST(RequestSpecTest, RandomRangeCoversBothBounds) {
    bool low = false;
    bool high = false;
    for (int draw = 0; draw < 400 && !(low && high); ++draw) {
        const std::int64_t value = randomInRange(3, 5);
        ASSERT_GE(value, 3);
        ASSERT_LE(value, 5);
        low = low || value == 3;
        high = high || value == 5;
    }
    EXPECT_TRUE(low && high);
}

} // namespace
