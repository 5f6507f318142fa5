#include "engine/base/testing/LogCapture.h"
#include "services/bootstrap/ApplicationStatisticsService.h"
#include "services/bootstrap/BootstrapRequests.h"
#include "services/bootstrap/LeaderboardFilters.h"
#include "services/bootstrap/RequestTraceFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(LeaderboardFiltersTest, RoutingTexts) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ((F2::LeaderboardFilters{1, 3, 0}.routingFilters()),
              (Map{{"type", "vip"}, {"instrument_type", "crypto"}, {"country_id", "0"}}));
    EXPECT_EQ((F2::LeaderboardFilters{7, 4, -12}.routingFilters()),
              (Map{{"type", ""}, {"instrument_type", "all"}, {"country_id", "-12"}}));
}

TEST(ApplicationStatisticsServiceTest, CountsByExactName) {
    F2::services::ApplicationStatisticsService statistics;
    EXPECT_EQ(statistics.count("no_connection"), 0);
    statistics.increment("no_connection");
    statistics.increment("no_connection");
    EXPECT_EQ(statistics.count("no_connection"), 2);
    EXPECT_EQ(statistics.count("No_Connection"), 0);
}

TEST(BootstrapRequestsTest, CookieDomains) {
    const std::pair<const char*, const char*> cases[] = {
        {"api.trade.example.com", ".trade.example.com"},
        {"a.b.example.com", ".example.com"},
        {"int.example.com", ".int.example.com"},
        {"build12.example.com", ".build12.example.com"},
        {"billing.api.example.com", ".example.com"},
        {"example.com", ".example.com"},
        {"127.0.0.1", "127.0.0.1"},
    };
    for (const auto& [host, domain] : cases)
        EXPECT_EQ(F2::BootstrapRequests::cookieDomain(host), domain) << host;
}

} // namespace

namespace {

TEST(RequestTraceFilterTest, AnEnvelopeIsTracedByTheMessageInsideOnce) {
    F2::test::LogCapture log;
    F2::RequestTraceFilter filter;
    filter.traceRequest("get-balances", "");
    filter.setPattern("get-balances|send");
    filter.setEnabled(false);
    filter.traceRequest("sendMessage", "get-balances");
    EXPECT_TRUE(log.errors().empty());
    filter.setEnabled(true);
    filter.traceRequest("sendMessage", "get-balances");
    filter.traceRequest("sendMessage", "get-profile");
    filter.traceRequest("subscribeMessage", "get-balances");
    filter.setPattern("get-balances");
    filter.traceRequest("sendMessage", "get-balances");
    filter.traceRequest("sendMessage", "get-candles");
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"[sendMessage] get-balances", "[sendMessage] get-profile",
                                        "[sendMessage] get-balances"}));
}

} // namespace
