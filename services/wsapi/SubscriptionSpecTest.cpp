#include "services/wsapi/SubscriptionSpec.h"

#include "engine/json/JsonText.h"
#include "services/wsapi/testing/EnvelopeText.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace F2::services::wsapi;
using F2::json::JsonValue;
using F2::json::parseString;
using F2::services::wsapi::testing::normalisedEnvelope;

TEST(SubscriptionSpecTest, EveryObjectDrawsItsOwnId) {
    SubscriptionSpec first("e");
    SubscriptionSpec second("e");
    EXPECT_EQ(first.subscriptionId().substr(0, 2), "s_");
    EXPECT_EQ(std::stoi(second.subscriptionId().substr(2)), std::stoi(first.subscriptionId().substr(2)) + 1);

    // A chain ends with the id of its last object; assignment keeps the target's id.
    SubscriptionSpec chained =
        SubscriptionSpec("e", "m", "1.0").withVersion("2.0").withRoutingFiltersText("{}");
    EXPECT_NE(chained.subscriptionId(), second.subscriptionId());
    EXPECT_EQ(chained.version, "2.0");
    EXPECT_EQ(chained.microservice, "m");
    const std::string kept = first.subscriptionId();
    first = std::move(chained);
    EXPECT_EQ(first.subscriptionId(), kept);
    EXPECT_EQ(first.version, "2.0");
    EXPECT_EQ(first.names.count("e"), 1u);
}

TEST(SubscriptionSpecTest, RoutingFiltersFromTextAndFromParams) {
    EXPECT_TRUE(SubscriptionSpec("e").withRoutingFiltersText("").routingFilters().isNull());
    EXPECT_TRUE(SubscriptionSpec("e").withRoutingFiltersText("{bad").routingFilters().isNull());
    EXPECT_EQ(SubscriptionSpec("e").withRoutingFiltersText(R"({"a":1})").routingFilters(),
              parseString(R"({"a":1})"));

    SubscriptionSpec fromParams("e");
    fromParams.params = parseString(R"({"routingFilters":{"b":2}})");
    EXPECT_EQ(fromParams.routingFilters(), parseString(R"({"b":2})"));
    EXPECT_TRUE(fromParams.givenRoutingFilters().isNull());
}

struct EnvelopeCase {
    const char* label;
    std::function<SubscriptionSpec()> make;
    const char* msg;
};

TEST(SubscriptionSpecTest, Envelopes) {
    auto withParams = [](SubscriptionSpec spec, const char* params) {
        spec.params = parseString(params);
        return spec;
    };
    const EnvelopeCase cases[] = {
        {"bare", [] { return SubscriptionSpec("chat-typing"); }, R"({"name":"chat-typing"})"},
        {"microservice and version", [] { return SubscriptionSpec("order-changed", "portfolio", "2.0"); },
         R"({"name":"portfolio.order-changed","version":"2.0"})"},
        {"filters only", [] { return SubscriptionSpec("e", "", "1.0").withRoutingFiltersText(R"({"a":1})"); },
         R"({"name":"e","version":"1.0","params":{"routingFilters":{"a":1}}})"},
        {"filters after params",
         [&] { return withParams(SubscriptionSpec("e").withRoutingFiltersText(R"({"a":1})"), R"({"x":2})"); },
         R"({"name":"e","params":{"x":2,"routingFilters":{"a":1}}})"},
        {"filters replace in place",
         [&] {
             return withParams(SubscriptionSpec("e").withRoutingFiltersText(R"({"a":1})"),
                               R"({"routingFilters":{"old":0},"x":2})");
         },
         R"({"name":"e","params":{"routingFilters":{"a":1},"x":2}})"},
        {"array params keep no filters",
         [&] { return withParams(SubscriptionSpec("e").withRoutingFiltersText(R"({"a":1})"), "[1,2]"); },
         R"({"name":"e","params":[1,2]})"},
        {"params without filters", [&] { return withParams(SubscriptionSpec("e"), R"({"x":2})"); },
         R"({"name":"e","params":{"x":2}})"},
        {"no name", [] { return SubscriptionSpec(""); }, nullptr},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const SubscriptionSpec spec = c.make();
        if (!c.msg) {
            EXPECT_TRUE(spec.buildEnvelope(true).empty());
            EXPECT_TRUE(spec.buildFramedEnvelope(false).empty());
            continue;
        }
        const std::string tail =
            R"(","request_id":")" + spec.subscriptionId() + R"(","local_time":T,"msg":)" + c.msg + "}";
        EXPECT_EQ(normalisedEnvelope(spec.buildEnvelope(true)), R"({"name":"subscribeMessage)" + tail);
        EXPECT_EQ(normalisedEnvelope(spec.buildEnvelope(false)), R"({"name":"unsubscribeMessage)" + tail);
    }
}

TEST(SubscriptionSpecTest, DisabledSpecWritesNothing) {
    SubscriptionSpec spec("e");
    spec.enabled = false;
    EXPECT_TRUE(spec.buildEnvelope(true).empty());
}

} // namespace
