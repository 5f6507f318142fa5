#include "services/query/OptionChecks.h"

#include "services/cache/VozOptionData.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/model/IOptionsService.h"
#include "services/registry/testing/FakeService.h"

#include <gtest/gtest.h>
#include <map>

namespace F2 {

namespace {

class FakeOptions : public services::testing::FakeService<services::IOptionsService> {
public:
    std::shared_ptr<const OptionRatesData> optionRates(const std::string& key) const override {
        const auto found = rates.find(key);
        return found == rates.end() ? nullptr : std::make_shared<const OptionRatesData>(found->second);
    }
    std::map<std::string, OptionRatesData> rates;
};

TEST(OptionChecksTest, ProfitOfAnAmountAtTheSidesRate) {
    cache::testing::CacheTestBench bench;
    EXPECT_EQ(optionProfit("call", 0, 100), 0) << "no options service";
    auto options = std::make_unique<FakeOptions>();
    options->rates = {{"call", {80.0, 0.0}}, {"half", {std::nullopt, 50.0}}, {"tiny", {1e-9, -1e-9}}};
    services::applicationRegistry()->registerService(std::move(options));
    EXPECT_DOUBLE_EQ(optionProfit("call", 0, 100), 25);
    EXPECT_DOUBLE_EQ(optionProfit("call", 2, 100), 25) << "any side but 1 takes the first rate";
    EXPECT_EQ(optionProfit("call", 1, 100), 0) << "a rate of 0 gives no finite quotient";
    EXPECT_DOUBLE_EQ(optionProfit("half", 1, 10), 10);
    EXPECT_EQ(optionProfit("half", 0, 10), 0) << "no first rate";
    EXPECT_EQ(optionProfit("tiny", 0, 10), 0) << "beyond 32 bits";
    EXPECT_EQ(optionProfit("tiny", 1, 10), 0);
    EXPECT_EQ(optionProfit("unknown", 0, 10), 0);
}

TEST(OptionChecksTest, ExpirationKinds) {
    auto expiration = [](std::int32_t period, std::int32_t count, const char* label) {
        auto record = std::make_shared<VozOptionData>();
        record->expTime = period;
        record->count = count;
        if (label)
            record->specialExpirations[1] = label;
        return std::shared_ptr<const VozOptionData>(record);
    };
    struct Case {
        std::shared_ptr<const VozOptionData> record;
        std::int32_t kind;
        bool matches;
    };
    const std::vector<Case> cases{
        {expiration(300, 1, nullptr), 0, true},
        {expiration(60, 1, nullptr), 1, true},
        {expiration(60, 1, nullptr), 3, false},
        {expiration(900, 3, nullptr), 3, true},
        {expiration(900, 3, nullptr), 5, false},
        {expiration(900, 4, nullptr), 5, true},
        {expiration(60, 1, "desktop.End of day"), 8, true},
        {expiration(60, 1, "desktop.End of day"), 9, false},
        {expiration(60, 1, "desktop.End of week"), 9, true},
        {expiration(60, 1, "desktop.End of month"), 10, true},
        {expiration(60, 1, nullptr), 2, false},
        {expiration(60, 1, nullptr), 11, false},
    };
    auto suspended = std::make_shared<VozOptionData>(*expiration(900, 4, nullptr));
    suspended->suspended = true;
    EXPECT_TRUE(isExpirationOfKind(suspended, 5));
    EXPECT_TRUE(isExpirationOfKind(nullptr, 0));
    EXPECT_FALSE(isExpirationOfKind(nullptr, 1));
    for (const Case& c : cases)
        EXPECT_EQ(isExpirationOfKind(c.record, c.kind), c.matches) << c.record->expTime << " kind " << c.kind;
}

} // namespace

} // namespace F2
