#include "services/cache/VozActiveData.h"

#include "engine/base/VozClock.h"
#include "services/cache/AssetTexts.h"
#include "services/cache/BetOEStrikeValuesData.h"
#include "services/cache/MarginalQtyInfoData.h"
#include "services/cache/RateTable.h"

#include <gtest/gtest.h>

namespace F2 {

TEST(VozOptionDataTest, ScheduleMadeInOneBlockKeepsOrderAndOutlivesItsList) {
    EXPECT_TRUE(makeSchedule({}).empty());
    const VozOptionScheduleItemData read[] = {{30, 40}, {10, 20}, {50, 50}};
    std::shared_ptr<VozOptionScheduleItemData> kept;
    {
        const ScheduleList schedule = makeSchedule(read);
        ASSERT_EQ(schedule.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(schedule[i]->open, read[i].open);
            EXPECT_EQ(schedule[i]->close, read[i].close);
        }
        kept = schedule[1];
    }
    // The list is gone; the interval taken from it still lives (the sanitizer build reads freed memory
    // otherwise).
    EXPECT_EQ(kept->open, 10);
    EXPECT_EQ(kept->close, 20);
}

TEST(VozActiveDataTest, AChangedCopyLeavesTheSharedRecordAloneAndSharesTheInstruments) {
    auto option = std::make_shared<VozOptionData>();
    option->type = VozOptionType::Turbo;
    const auto old = std::make_shared<VozActiveData>(
        7, "desktop.EURUSD", "A", "forex", std::vector<std::int32_t>{1}, 5, OptionList{option}, "img", "EUR",
        "USD", std::vector<std::shared_ptr<const void>>{});
    const auto renamed = old->withTicker("B");
    EXPECT_EQ(old->ticker, "A");
    EXPECT_EQ(renamed->ticker, "B");
    EXPECT_EQ(renamed->options.at(0), option);
    EXPECT_EQ(renamed->toTuple(), old->withTicker("B")->toTuple());
    EXPECT_EQ(old->withOptions({})->options.size(), 0u);
    EXPECT_EQ(old->options.size(), 1u);
    EXPECT_EQ(old->withActiveType("cfd")->activeType, "cfd");
    EXPECT_EQ(old->withCurrencyLeftSide("GBP")->currencyLeftSide, "GBP");
    EXPECT_EQ(old->withCurrencyRightSide("JPY")->currencyRightSide, "JPY");
}

TEST(VozActiveDataTest, FindActiveByIdSkipsNullsAndOtherIds) {
    auto seven = std::make_shared<VozActiveData>();
    seven->id = 7;
    EXPECT_EQ(findActiveById({}, 7), nullptr);
    EXPECT_EQ(findActiveById({nullptr, seven}, 8), nullptr);
    EXPECT_EQ(findActiveById({nullptr, seven}, 7), seven);
}

} // namespace F2

namespace F2 {
namespace {

constexpr std::int64_t kSecond = 1000000000;

ScheduleList intervals(std::initializer_list<std::pair<std::int64_t, std::int64_t>> list) {
    ScheduleList schedule;
    for (const auto& [open, close] : list)
        schedule.push_back(
            std::make_shared<VozOptionScheduleItemData>(VozOptionScheduleItemData{open, close}));
    return schedule;
}

std::shared_ptr<VozOptionData> instrument(VozOptionType type, ScheduleList schedule, bool suspended = false) {
    auto option = std::make_shared<VozOptionData>();
    option->type = type;
    option->schedule = std::move(schedule);
    option->suspended = suspended;
    return option;
}

std::vector<std::pair<std::int64_t, std::int64_t>> spans(const ScheduleList& schedule) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& interval : schedule)
        out.emplace_back(interval->open, interval->close);
    return out;
}

TEST(AssetHelpersTest, TradingTimesCountBothEndsAndFollowTheListOrder) {
    const auto option = instrument(VozOptionType::Cfd, intervals({{50, 60}, {10, 20}}));
    EXPECT_TRUE(option->isTradingAt(10 * kSecond));
    EXPECT_TRUE(option->isTradingAt(20 * kSecond));
    EXPECT_FALSE(option->isTradingAt(21 * kSecond));
    EXPECT_FALSE(option->isTradingAfterOpenAt(10 * kSecond));
    EXPECT_TRUE(option->isTradingAfterOpenAt(20 * kSecond));
    EXPECT_EQ(option->nextOpenAt(5 * kSecond), 50) << "the first in list order, not the earliest";
    EXPECT_EQ(option->sessionEndAt(55 * kSecond), 60);

    const auto empty = instrument(VozOptionType::Cfd, {});
    EXPECT_FALSE(empty->isTradingAt(0));
    EXPECT_EQ(empty->nextOpenAt(7), 0);
    EXPECT_EQ(empty->sessionEndAt(7), 7);

    VozActiveData active;
    active.options = {option};
    EXPECT_EQ(active.latestSessionEnd(VozOptionType::Cfd, 70 * kSecond), 70 * kSecond);
    EXPECT_EQ(active.latestSessionEnd(VozOptionType::Forex, 0), 0);
    EXPECT_TRUE(active.isInstrumentUnavailable(nullptr, 0));
    EXPECT_FALSE(active.isInstrumentUnavailable(option, 30 * kSecond)) << "it opens later";
    EXPECT_TRUE(active.isInstrumentUnavailable(option, 70 * kSecond));
}

TEST(AssetHelpersTest, ExpirationsStartAtTheFirstBoundaryPastTheDeadTime) {
    const std::int64_t noon = 1797508800;
    auto option = instrument(VozOptionType::Turbo, intervals({{noon - 3600, noon + 3600}}));
    option->expTime = 60;
    option->count = 5;
    option->deadtime = 30;
    option->specialExpirations = {{noon + 180, "desktop.End of day"}, {noon + 7200, "desktop.Later"}};
    const auto offered = option->expirationsAt((noon + 40) * kSecond);
    std::vector<std::int64_t> times;
    for (const auto& [time, title] : offered)
        times.push_back(time / kSecond - noon);
    EXPECT_EQ(times, (std::vector<std::int64_t>{120, 180, 240, 300, 360}));
    EXPECT_EQ(offered.at((noon + 180) * kSecond), "desktop.End of day");
    EXPECT_TRUE(option->expirationsAt((noon - 3600) * kSecond).empty()) << "not after the open";

    auto edge = instrument(VozOptionType::Turbo, intervals({{noon + 60, noon + 180}}));
    edge->expTime = 60;
    edge->specialExpirations = {{noon + 60, "at the open"}, {noon + 180, "at the close"}};
    const auto atEdges = edge->expirationsAt((noon + 61) * kSecond);
    ASSERT_EQ(atEdges.size(), 1u) << "the open is not offered, the close is";
    EXPECT_EQ(atEdges.begin()->second, "at the close");
    EXPECT_TRUE(VozOptionData::matchesFilter(1, option));
    EXPECT_TRUE(VozOptionData::matchesFilter(8, option));
    EXPECT_FALSE(VozOptionData::matchesFilter(9, option));
    EXPECT_FALSE(VozOptionData::matchesFilter(0, nullptr));
}

TEST(AssetHelpersTest, TheBinaryScheduleMergesTouchingIntervals) {
    struct Case {
        ScheduleList binary;
        ScheduleList turbo;
        std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    };
    const Case cases[] = {
        {intervals({{10, 20}}), intervals({{0, 30}, {25, 40}, {40, 50}}), {{0, 50}}},
        {intervals({{0, 100}}), intervals({{10, 50}, {60, 120}}), {{0, 120}}},
        {intervals({{0, 5}}), intervals({{7, 9}}), {{0, 5}, {7, 9}}},
    };
    for (const Case& c : cases) {
        VozActiveData active;
        active.options = {instrument(VozOptionType::Binary, c.binary),
                          instrument(VozOptionType::Turbo, c.turbo)};
        EXPECT_EQ(spans(active.binarySchedule()), c.merged);
        EXPECT_EQ(spans(c.turbo), spans(active.options[1]->schedule)) << "the instruments' intervals stay";
    }
    VozActiveData onlyTurbo;
    onlyTurbo.options = {instrument(VozOptionType::Binary, intervals({{0, 9}}), true),
                         instrument(VozOptionType::Turbo, intervals({{5, 6}, {1, 2}}))};
    EXPECT_EQ(spans(onlyTurbo.binarySchedule()),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{5, 6}, {1, 2}}));
}

TEST(AssetHelpersTest, FiltersProfitsAndTexts) {
    const std::int64_t now = vizevod::VozClock::now().time_since_epoch().count() / kSecond;
    VozActiveData active;
    active.name = "desktop.EURUSD-OTC (x)";
    auto binary = instrument(VozOptionType::Binary, intervals({{now - 60, now + 60}}), true);
    binary->commission = 20;
    auto turbo = instrument(VozOptionType::Turbo, intervals({{now - 60, now + 60}}));
    turbo->commission = 15;
    active.options = {binary, turbo};
    EXPECT_FALSE(active.isHiddenByFilter(VozOptionType::Binary, 0));
    EXPECT_TRUE(active.isHiddenByFilter(VozOptionType::Binary, 3));
    EXPECT_TRUE(active.isHiddenByFilter(VozOptionType::Cfd, 0));
    EXPECT_EQ(active.maxProfitPercent(), 85.0f);
    EXPECT_EQ(active.profitPercentOfType(VozOptionType::Digital), 0.0f);
    EXPECT_TRUE(active.isOtc());
    active.name = "desktop.OTC";
    EXPECT_FALSE(active.isOtc());

    EXPECT_EQ(dealIdText(VozOptionType::Crypto, 123), "CR123");
    EXPECT_EQ(dealIdText(VozOptionType::Boom, 5), "5");
    EXPECT_EQ(instrumentPageUrl("eur", "usd", VozOptionType::Digital), "options/eur/usd?type=digital");
    EXPECT_EQ(categoryCaptionKey(VozOptionType::Cfd, "Commodity"), "desktop.choose.cat_commodity_single");
    EXPECT_EQ(categoryCaptionKey(VozOptionType::MarginalCfd, ""), "desktop.choose.cat_stock_single");
    EXPECT_EQ(optionTypeCaptionKey(VozOptionType::Unknown), "");

    MarginalQtyInfoData qty;
    for (const char* unit : {" lots ", "Lots\n"}) {
        qty.typeQty = unit;
        EXPECT_EQ(qty.unitCaptionKey(), "desktop.lots") << unit;
    }
    qty.typeQty = "grams";
    EXPECT_EQ(qty.unitCaptionKey(), "");
    qty.minQty = dvcalc::BigDecimal::fromString("0.01");
    qty.qtyStep = dvcalc::BigDecimal::fromString("0.005");
    EXPECT_EQ(qty.minTradeQty().toString(), "0.01");
    EXPECT_EQ(qty.qtyDecimals(), 3);

    RateTable rates;
    rates.setRate("EUR", 1.0);
    rates.setRate("XXX", 0.00001);
    EXPECT_EQ(rates.divideByRate("EUR", 2.5), 3.0);
    EXPECT_EQ(rates.divideByRate("XXX", 2.5), 0.0);
    EXPECT_EQ(rates.multiplyByRate("USD", 2.5), 0.0);

    BetOEStrikeValuesData strikes;
    strikes.setStep(0.0, 10.0);
    EXPECT_FALSE(strikes.step);
    strikes.setStep(0.25, 1.1);
    EXPECT_EQ(strikes.count, 4);
    EXPECT_EQ(strikes.span, 1.0);
}

} // namespace
} // namespace F2
