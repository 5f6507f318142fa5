#include "services/cache/VozActiveData.h"

#include <gtest/gtest.h>

namespace F2 {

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
