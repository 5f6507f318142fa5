#include "services/query/OpenDealsCheck.h"

#include "engine/json/JsonText.h"
#include "services/model/IDealsService.h"
#include "services/query/testing/BridgeQueryTest.h"
#include "services/wsapi/testing/RecordingWSAPIService.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

using services::wsapi::testing::RecordingWSAPIService;

std::string text(const json::JsonValue& value) {
    const auto bytes = json::serialize(value, false);
    return std::string(bytes.begin(), bytes.end());
}

class FakeDeals : public services::testing::FakeService<services::IDealsService> {
public:
    struct Holder : services::IBalanceDeals {
        bool holdsDealOfTypes(const std::vector<VozOptionType>& types) const override {
            for (const VozOptionType type : types) {
                if (held.count(type))
                    return true;
            }
            return false;
        }
        std::set<VozOptionType> held;
    };
    std::shared_ptr<const services::IBalanceDeals> storeFor(std::int64_t id) const override {
        return id == 1 ? store : nullptr;
    }
    std::shared_ptr<const services::IBalanceDeals> dealsModelFor(std::int64_t id) const override {
        return id == 1 ? model : nullptr;
    }
    std::shared_ptr<Holder> store = std::make_shared<Holder>();
    std::shared_ptr<Holder> model = std::make_shared<Holder>();
};

class OpenDealsCheckTest : public query::testing::BridgeQueryTest {
protected:
    void SetUp() override {
        BridgeQueryTest::SetUp();
        auto recording = std::make_unique<RecordingWSAPIService>();
        client = recording.get();
        services::applicationRegistry()->registerService(std::move(recording));
        auto fakeDeals = std::make_unique<FakeDeals>();
        deals = fakeDeals.get();
        services::applicationRegistry()->registerService(std::move(fakeDeals));
        handler = bench.bus()->subscribe<EventMarginalCanBeSwitched>([this] { ++switchable; });
        bench.selectBalance(1, "USD");
        bench.deliver("SOCKET profile",
                      R"({"isSuccessful":true,"result":{"id":)" + std::to_string(++userId) + "}}");
    }
    void answer(std::size_t request, const std::string& name, const std::string& body, int status = 2000) {
        const std::string envelope =
            R"({"name":")" + name + R"(","status":)" + std::to_string(status) + R"(,"msg":)" + body + "}";
        client->requests.at(request)->complete(
            services::wsapi::Message::fromText(envelope.c_str(), envelope.size()));
        bench.bus()->processTasks();
    }
    std::shared_ptr<const BalanceRecord> balance(std::int64_t id, std::int32_t type, bool marginal) {
        return std::make_shared<BalanceRecord>(BalanceRecord{type, 0, 0, id, "USD", marginal});
    }

    static inline std::int64_t userId = 100; // a user of its own for each test: the last check's is kept
    RecordingWSAPIService* client = nullptr;
    FakeDeals* deals = nullptr;
    std::shared_ptr<MVMessageHandlerImpl<EventMarginalCanBeSwitched>> handler;
    int switchable = 0;
};

TEST_F(OpenDealsCheckTest, OnlyTheCurrentBalanceAsksNothing) {
    requestOpenDealsOnOtherBalances(false);
    bench.bus()->processTasks();
    EXPECT_TRUE(client->requests.empty());
    EXPECT_EQ(switchable, 0);
    EXPECT_EQ(openDealsBalanceId(), -1);
}

TEST_F(OpenDealsCheckTest, TheFirstBalanceFoundWithDealsIsTheAnswer) {
    bench.balances->all = {bench.balances->current, balance(42, 4, true), balance(7, 2, false),
                           balance(43, 1, false)};
    requestOpenDealsOnOtherBalances(true);
    ASSERT_EQ(client->requests.size(), 8u) << "no request for the tournament balance";
    const json::JsonValue positions = client->requests[0]->spec().params;
    EXPECT_EQ(client->requests[0]->spec().wireName(), "portfolio.get-positions");
    EXPECT_EQ(client->requests[0]->spec().version, "4.0");
    EXPECT_EQ(positions.get("user_balance_id").asInt64(), 42);
    EXPECT_EQ(text(positions.get("instrument_types")),
              R"(["marginal-cfd","marginal-crypto","marginal-forex"])");
    EXPECT_EQ(client->requests[1]->spec().wireName(), "portfolio.get-orders");
    EXPECT_EQ(text(client->requests[1]->spec().params),
              R"({"user_balance_id":42,"kind":"deferred","instrument_types":["marginal-cfd"]})");
    EXPECT_EQ(text(client->requests[4]->spec().params.get("instrument_types")),
              R"(["cfd","crypto","forex"])");

    answer(1, "orders", R"({"items":[]})");
    answer(0, "positions", R"({"total":2})");
    EXPECT_EQ(switchable, 1);
    EXPECT_EQ(openDealsBalanceId(), 42);
    answer(5, "orders", R"({"items":[{"id":1}]})");
    answer(2, "orders", "not json");
    answer(3, "orders", R"({"items":[]})", 4000);
    EXPECT_EQ(switchable, 1);
    EXPECT_EQ(openDealsBalanceId(), 42);
    // Nothing is pending any more: without force the local deals are not looked at.
    EXPECT_FALSE(checkOpenDealsOnBalances(false));
    EXPECT_TRUE(checkOpenDealsOnBalances(true));

    requestOpenDealsOnOtherBalances(true);
    EXPECT_EQ(client->requests.size(), 8u) << "this user was checked";
    // The check is complete once every request has its answer.
    for (const std::size_t rest : {4, 6, 7})
        answer(rest, "orders", R"({"items":[]})");
    EXPECT_EQ(switchable, 1) << "the last answer does not announce the found balance again";
}

TEST_F(OpenDealsCheckTest, WhenNoBalanceHasDealsTheLastAnswerTellsSo) {
    bench.balances->all = {balance(43, 1, false), bench.balances->current};
    const std::size_t before = 0;
    requestOpenDealsOnOtherBalances(false);
    ASSERT_EQ(client->requests.size(), before + 4);
    EXPECT_TRUE(checkOpenDealsOnBalances(false)) << "pending, and no deal on the current balance";
    deals->model->held = {VozOptionType::Forex};
    EXPECT_FALSE(checkOpenDealsOnBalances(false));
    deals->model->held = {VozOptionType::MarginalForex};
    deals->store->held = {VozOptionType::Crypto};
    EXPECT_FALSE(checkOpenDealsOnBalances(false));
    deals->store->held.clear();
    EXPECT_TRUE(checkOpenDealsOnBalances(false)) << "another family's deals do not count";

    answer(before, "positions", R"({"total":0})");
    answer(before + 1, "orders", R"({"items":[]})");
    answer(before + 2, "orders", R"({})");
    EXPECT_EQ(switchable, 0);
    answer(before + 3, "orders", R"({"items":[]})");
    EXPECT_EQ(switchable, 1);
    EXPECT_EQ(openDealsBalanceId(), -1);
}

TEST(MarginalModeAutoSwitchTest, TheFlagIsTakenByExchange) {
    EXPECT_FALSE(setMarginalModeAutoSwitched(true));
    EXPECT_TRUE(isMarginalModeAutoSwitched());
    EXPECT_TRUE(setMarginalModeAutoSwitched(false));
    EXPECT_FALSE(isMarginalModeAutoSwitched());
}

} // namespace

} // namespace F2
