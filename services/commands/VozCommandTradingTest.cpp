#include "services/commands/VozCommandTrading.h"

#include "engine/json/JsonText.h"
#include "services/commands/DealBase.h"
#include "services/commands/DealsCommands.h"
#include "services/commands/TradingServices.h"
#include "services/commands/testing/CommandTestBench.h"
#include "services/registry/testing/FakeService.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace F2 {
struct ActiveValueSnapshot {
    std::int64_t key = 0;
};
} // namespace F2

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;

std::string sent(const std::string& id, const std::string& msg) {
    return R"({"name":"sendMessage","request_id":")" + id + R"(","local_time":T,"msg":)" + msg + "}";
}

struct RequestCase {
    const char* label;
    std::function<std::string(VozCommandTrading&)> call;
    const char* msg;
};

TEST(VozCommandTradingTest, RequestEnvelopes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RequestCase cases[] = {
        {"margin call of an order", [](auto& t) { return t.changeAutoMarginCallOfOrder(42, false); },
         R"({"name":"change-auto-margin-call","version":"2.0","body":{"order_id":42,"auto_margin_call":false}})"},
        {"margin call of a position", [](auto& t) { return t.changeAutoMarginCallOfPosition(7, true); },
         R"({"name":"change-auto-margin-call","version":"2.0","body":{"position_id":7,"auto_margin_call":true}})"},
        {"difference stop-loss is negated",
         [](auto& t) {
             return t.changeTpslOfPosition({9, VozStopLossType::Price, 1.5, VozStopLossType::Diff, 5, true});
         },
         R"({"name":"change-tpsl","version":"2.0","body":{"position_id":9,"take_profit_value":1.5,"take_profit_kind":"price","stop_lose_value":-5,"stop_lose_kind":"diff","use_trail_stop":true,"extra":{"stop_lose_kind":"diff","take_profit_kind":"price"}}})"},
        {"price stop-loss is kept",
         [](auto& t) {
             return t.changeTpslOfOrder(
                 {3, VozStopLossType::Percent, 10, VozStopLossType::Price, 1.2345, false});
         },
         R"({"name":"change-tpsl","version":"2.0","body":{"order_id":3,"take_profit_value":10,"take_profit_kind":"percent","stop_lose_value":1.2345,"stop_lose_kind":"price","use_trail_stop":false,"extra":{"stop_lose_kind":"price","take_profit_kind":"percent"}}})"},
        {"no levels",
         [&](auto& t) {
             return t.changeTpslOfOrder(
                 {3, VozStopLossType::None, nan, VozStopLossType::Percent, nan, false});
         },
         R"({"name":"change-tpsl","version":"2.0","body":{"order_id":3,"take_profit_value":null,"take_profit_kind":"","stop_lose_value":null,"stop_lose_kind":"percent","use_trail_stop":false,"extra":{"stop_lose_kind":"percent","take_profit_kind":""}}})"},
        {"expirations", [](auto& t) { return t.requestActiveExpirations(VozOptionType::Binary, 76); },
         R"({"name":"get-active-expirations","version":"1.0","body":{"instrument_type":"binary-option","active_id":76}})"},
        {"instruments", [](auto& t) { return t.requestInstruments(3, VozOptionType::Binary, true); },
         R"({"name":"get-instruments","version":"4.0","body":{"type":"binary"}})"},
        {"leverages", [](auto& t) { return t.requestAvailableLeverages(VozOptionType::Binary, 3); },
         R"({"name":"get-available-leverages","version":"2.0","body":{"instrument_type":"binary"}})"},
        {"mark-ups", [](auto& t) { return t.requestSpreadMarkups(VozOptionType::MarginalCfd, 3); },
         R"({"name":"get-spread-markups","version":"1.0","body":{"instrument_type":"marginal-cfd","user_group_id":3}})"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.label);
        CommandTestBench bench;
        VozCommandTrading trading;
        const std::string id = c.call(trading);
        ASSERT_FALSE(bench.wire().empty());
        EXPECT_EQ(bench.wire()[0], sent(id, c.msg));
    }
}

TEST(VozCommandTradingTest, InstrumentsAreAskedWithRetriesAndSubscribedOnce) {
    CommandTestBench bench;
    VozCommandTrading trading;
    trading.requestInstruments(3, VozOptionType::Binary, true);
    trading.requestInstruments(3, VozOptionType::Binary, true);
    ASSERT_EQ(bench.client->requests.size(), 2u);
    EXPECT_EQ(bench.client->requests[0]->spec().timeout(), 2000);
    EXPECT_EQ(bench.client->requests[0]->spec().retryLimit, 10u);
    EXPECT_FALSE(bench.client->requests[0]->recordTraffic);
    ASSERT_EQ(bench.client->madeSubscriptions.size(), 1u);
    const auto& spec = bench.client->madeSubscriptions[0]->spec();
    EXPECT_EQ(spec.name, "instruments-changed");
    EXPECT_EQ(spec.version, "5.0");
    EXPECT_EQ(spec.routingFilters(),
              json::parseString(R"({"user_group_id":3,"type":"binary","is_regulated":true})"));
}

TEST(VozCommandTradingTest, ChangeEventsFilterByTheRequestForm) {
    CommandTestBench bench;
    VozCommandTrading trading;
    trading.requestAvailableLeverages(VozOptionType::Binary, 3);
    trading.requestSpreadMarkups(VozOptionType::Turbo, 4);
    ASSERT_EQ(bench.client->madeSubscriptions.size(), 2u);
    EXPECT_EQ(
        (*trading.eventSubscriptions())[0].key,
        R"({"name":"available-leverages-changed","version":"2.0","params":{"routingFilters":{"instrument_type":"binary-option","user_group_id":3}}})");
    EXPECT_EQ(
        (*trading.eventSubscriptions())[1].key,
        R"({"name":"spread-markup-changed","version":"1.0","params":{"routingFilters":{"instrument_type":"turbo-option","user_group_id":4}}})");
}

TEST(VozCommandTradingTest, PortfolioSubscriptions) {
    CommandTestBench bench;
    VozCommandTrading trading;
    trading.subscribeOrders({7, 70, VozOptionType::Cfd});
    ASSERT_EQ(trading.eventSubscriptions()->size(), 1u);
    EXPECT_EQ(
        (*trading.eventSubscriptions())[0].key,
        R"({"name":"order-changed","microserviceName":"portfolio","version":"2.0","params":{"routingFilters":{"user_id":7,"instrument_type":"cfd"}}})");

    trading.subscribeOrders({7, 70, VozOptionType::MarginalCfd});
    ASSERT_EQ(trading.eventSubscriptions()->size(), 3u);
    EXPECT_EQ((*trading.eventSubscriptions())[2].key.rfind(
                  R"({"name":"order-modified","microserviceName":"marginal-cfd","version":"1.0")", 0),
              0u);
    EXPECT_EQ(bench.client->madeSubscriptions[2]->spec().wireName(), "marginal-cfd.order-modified");

    trading.subscribePositions({7, 70, VozOptionType::Binary});
    EXPECT_EQ(
        trading.eventSubscriptions()->back().key,
        R"({"name":"position-changed","microserviceName":"portfolio","version":"3.0","params":{"routingFilters":{"user_id":7,"user_balance_id":70,"instrument_type":"binary-option"}}})");

    trading.unsubscribeOrders({7, 70, VozOptionType::MarginalCfd});
    trading.unsubscribePositions({7, 70, VozOptionType::Binary});
    const auto& entries = *trading.eventSubscriptions();
    EXPECT_TRUE(entries[0].desired);
    EXPECT_FALSE(entries[1].desired);
    EXPECT_FALSE(entries[2].desired);
    EXPECT_FALSE(entries[3].desired);
}

// Stand-ins of the deals, values, top assets and bookkeeping services, writing what they are asked.
template <class Interface> class Fake : public services::testing::FakeService<Interface> {
public:
    explicit Fake(std::vector<std::string>& journal)
        : journal(journal) {}
    std::vector<std::string>& journal;
};

class Deal : public DealBase {
public:
    std::int64_t activeValueKey() const override { return 76; }
};

class FakeDeals : public Fake<services::IDealsService>, public DealsCommands {
public:
    using Fake::Fake;
    DealsCommands* commands() override { return this; }
    std::shared_ptr<DealBase> findDeal(std::int64_t id, std::int32_t keyPart) override {
        journal.push_back("find " + std::to_string(id) + "/" + std::to_string(keyPart));
        return id > 0 ? std::make_shared<Deal>() : nullptr;
    }
    void sellOptions(std::string& result, const std::unordered_set<std::int64_t>& ids,
                     std::shared_ptr<const ActiveValueSnapshot> value) override {
        journal.push_back("sell " + std::to_string(ids.size()) + " at " +
                          std::to_string(value ? value->key : -1));
        result = "r";
    }
    void rolloverOption(std::string& result, std::int32_t key, std::int32_t value) override {
        journal.push_back("rollover " + std::to_string(key) + "=" + std::to_string(value));
        result = "r";
    }
    void closeDeals(std::string& result, const std::unordered_set<std::int64_t>& ids,
                    std::shared_ptr<DealBase>, const std::string& type) override {
        journal.push_back("close " + std::to_string(ids.size()) + " " + type);
        result = closeResult;
    }
    std::string closeResult = "q1";
};

class FakeValues : public Fake<services::IActiveValueService> {
public:
    using Fake::Fake;
    std::shared_ptr<const ActiveValueSnapshot> snapshotForDeal(std::int64_t key) override {
        return std::make_shared<ActiveValueSnapshot>(ActiveValueSnapshot{key});
    }
};

class FakeTopAssets : public Fake<services::ITopAssetsService> {
public:
    using Fake::Fake;
    bool hasData(VozOptionType type, std::int32_t a, std::int32_t b) override {
        journal.push_back("has " + optionTypeToString(type) + " " + std::to_string(a) + " " +
                          std::to_string(b));
        return type == VozOptionType::Binary;
    }
    void requestData(VozOptionType type, std::int32_t, std::int32_t) override {
        journal.push_back("request " + optionTypeToString(type));
    }
};

class FakeRequests : public Fake<services::IRequestsInfo> {
public:
    using Fake::Fake;
    void setSendTime(const std::string& id, std::int64_t time) override {
        journal.push_back("time " + id + (time > 0 ? " set" : " zero"));
    }
    void setInstrumentType(const std::string& id, VozOptionType type) override {
        journal.push_back("type " + id + " " + optionTypeToString(type));
    }
    void addDealId(const std::string& id, std::int64_t deal) override {
        journal.push_back("add " + id + " " + std::to_string(deal));
    }
    void setDealIds(const std::string& id, const std::vector<std::int64_t>& deals) override {
        journal.push_back("ids " + id + " " + std::to_string(deals.size()));
    }
};

class DealFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fakeDeals = std::make_unique<FakeDeals>(journal);
        deals = fakeDeals.get();
        bench.registry().registerService(std::move(fakeDeals));
        bench.registry().registerService(std::make_unique<FakeValues>(journal));
        bench.registry().registerService(std::make_unique<FakeTopAssets>(journal));
        bench.registry().registerService(std::make_unique<FakeRequests>(journal));
    }

    CommandTestBench bench;
    std::vector<std::string> journal;
    FakeDeals* deals = nullptr;
};

TEST_F(DealFunctionsTest, SellingAndRollingOver) {
    sellOptions({}, 1);
    EXPECT_TRUE(journal.empty());
    sellOptions({-5}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"find -5/1"}));
    journal.clear();
    sellOptions({11, 12}, 2);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1], "sell 2 at 76");
    journal.clear();
    rollOverOptions({{1, 10}});
    EXPECT_EQ(journal, (std::vector<std::string>{"rollover 1=10"}));
}

TEST_F(DealFunctionsTest, ClosingIsBookedUnderTheRequestId) {
    CloseRequest one{"", 42, std::make_shared<Deal>(), "digital-options"};
    closeDeal(one);
    EXPECT_EQ(one.result, "q1");
    CloseDealsRequest many{"", {1, 2, 3}, nullptr, "cfd"};
    closeDeals(many);
    EXPECT_EQ(journal, (std::vector<std::string>{"close 1 digital-options", "time q1 set", "add q1 42",
                                                 "close 3 cfd", "time q1 set", "ids q1 3"}));
    journal.clear();
    deals->closeResult.clear();
    closeDeal(one);
    EXPECT_EQ(journal, (std::vector<std::string>{"close 1 digital-options"}));
}

TEST_F(DealFunctionsTest, InstrumentRequestsAreBooked) {
    VozCommandTrading trading;
    const std::string id = trading.requestInstruments(3, VozOptionType::Crypto, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"time " + id + " set", "type " + id + " crypto"}));
}

TEST_F(DealFunctionsTest, TopAssetsAreAskedOnlyWhenMissing) {
    requestTopAssetsIfMissing(VozOptionType::Binary);
    requestTopAssetsIfMissing(VozOptionType::Cfd);
    EXPECT_EQ(journal, (std::vector<std::string>{"has binary -1 -1", "has cfd -1 -1", "request cfd"}));
}

} // namespace
