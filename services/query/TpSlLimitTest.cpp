#include "services/query/TpSlLimit.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

dvcalc::BigDecimal dec(const char* text) {
    return dvcalc::BigDecimal::fromString(text);
}

TEST(TpSlLimitTest, EqualityNeedsBothSetOfOneKindWithEqualDecimals) {
    EXPECT_TRUE(TpSlLimit(dec("1.50"), 1) == TpSlLimit(dec("1.5"), 1));
    EXPECT_FALSE(TpSlLimit(dec("1.5"), 1) == TpSlLimit(dec("1.5"), 2));
    EXPECT_FALSE(TpSlLimit(dec("1.5"), 1) == TpSlLimit(dec("1.51"), 1));
    EXPECT_FALSE(TpSlLimit() == TpSlLimit());
    EXPECT_FALSE(TpSlLimit(dvcalc::BigDecimal::notANumber(), 1) ==
                 TpSlLimit(dvcalc::BigDecimal::notANumber(), 1));

    TpSlLimit limit(dec("2.25"), 2);
    ASSERT_TRUE(limit.asOptional());
    EXPECT_EQ(limit.asOptional()->toString(), "2.25");
    const TpSlLimit copy = limit;
    EXPECT_TRUE(copy == limit);
    limit.clear();
    EXPECT_FALSE(limit.hasValue());
    EXPECT_EQ(limit.kind(), 0);
    EXPECT_FALSE(limit.asOptional());
    EXPECT_TRUE(copy.hasValue()) << "the copy is its own";
}

TEST(TpSlLimitTest, InputFormatByKindThenByInstrumentType) {
    struct Case {
        std::int32_t kind;
        VozOptionType type;
        std::int32_t format;
    };
    for (const Case& c : {Case{1, VozOptionType::MarginalCfd, 4}, Case{2, VozOptionType::MarginalForex, 7},
                          Case{0, VozOptionType::MarginalForex, 4}, Case{0, VozOptionType::MarginalCfd, 6},
                          Case{3, VozOptionType::MarginalCrypto, 6}}) {
        const TpSlLimit limit = c.kind == 0 ? TpSlLimit() : TpSlLimit(dec("1"), c.kind);
        EXPECT_EQ(tpslInputFormat(limit, c.type), c.format) << c.kind << " " << static_cast<int>(c.type);
    }
}

TEST(TpSlLimitTest, EditorQuantitiesAndAmounts) {
    // Marginal forex counts lots: units are lots times the factor, and the editor shows lots as they are.
    EXPECT_EQ(quantityInUnits(VozOptionType::MarginalForex, dec("1000"), dec("0.5")).compare(dec("500")),
              dvcalc::CompareResult::Equal);
    EXPECT_EQ(quantityInUnits(VozOptionType::MarginalCfd, dec("1000"), dec("0.5")).toString(), "0.5");
    EXPECT_EQ(quantityForEditor(VozOptionType::MarginalForex, dec("0.001"), dec("2")).toString(), "2");
    EXPECT_EQ(quantityForEditor(VozOptionType::MarginalCfd, dec("0.001"), dec("2")).toString(), "2.000");
    EXPECT_EQ(quantityForEditor(VozOptionType::MarginalCfd, dec("1"), dec("2.25")).toString(), "2.25");
    EXPECT_EQ(amountForEditor(VozOptionType::MarginalCrypto, dec("0.01"), dec("3")).toString(), "3.00");
    EXPECT_EQ(amountForEditor(VozOptionType::MarginalCfd, dec("0.01"), dec("3")).toString(), "3");
}

} // namespace

} // namespace F2
