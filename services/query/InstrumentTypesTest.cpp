#include "services/query/InstrumentTypes.h"

#include "services/cache/MarginalQtyInfoData.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/commands/CQRSBridgeService.h"
#include "services/query/VozModelQueryX.h"
#include "services/query/testing/BridgeQueryTest.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

using dvcalc::BigDecimal;

TEST(InstrumentTypesTest, TheMarginalModeMapsCfdForexAndCrypto) {
    cache::testing::CacheTestBench bench;
    const VozOptionType all[] = {VozOptionType::Cfd,           VozOptionType::Forex,
                                 VozOptionType::Crypto,        VozOptionType::MarginalCfd,
                                 VozOptionType::MarginalForex, VozOptionType::MarginalCrypto};
    for (const bool marginal : {false, true}) {
        bench.balances->marginal = marginal;
        for (const VozOptionType type : all) {
            const VozOptionType effective = effectiveOptionType(type);
            EXPECT_EQ(isMarginalOptionType(effective), marginal);
            EXPECT_EQ(isCfdOptionType(effective), isCfdOptionType(type));
            EXPECT_EQ(isForexOptionType(effective), isForexOptionType(type));
        }
        EXPECT_EQ(effectiveOptionType(VozOptionType::Binary), VozOptionType::Binary);
    }
    EXPECT_EQ(cfdOptionType(), VozOptionType::MarginalCfd);
    EXPECT_EQ(marginalInstrumentsMicroservice(VozOptionType::MarginalForex),
              (std::pair<std::string, std::string>("marginal-forex-instruments", "1.0")));
    EXPECT_EQ(marginalInstrumentsMicroservice(VozOptionType::Forex), (std::pair<std::string, std::string>()));
    EXPECT_TRUE(isNonMarginInstrumentFeature("cfd-instrument"));
    EXPECT_FALSE(isNonMarginInstrumentFeature("margin-cfd-instrument"));
    EXPECT_FALSE(isMarginTradingEnabled());
    bench.features->enabled.insert("margin-crypto-instrument");
    EXPECT_TRUE(isMarginTradingEnabled());
}

using InstrumentTypesQueryTest = query::testing::BridgeQueryTest;

TEST_F(InstrumentTypesQueryTest, PrecisionsAndQuantitiesComeFromTheAssetThroughTheQuery) {
    {
        auto asset = std::make_shared<VozActiveData>();
        asset->id = 5;
        asset->precision = 3;
        auto option = std::make_shared<VozOptionData>();
        option->type = VozOptionType::MarginalCfd;
        auto details = std::make_shared<MarginalQtyInfoData>();
        details->qtyStep = BigDecimal::fromString("0.05");
        details->typeQtyLocalizationKey = "desktop.units.shares";
        option->qtyInfo = details;
        asset->options.push_back(option);
        query->lockData().first->actives.push_back(asset);
    }
    EXPECT_EQ(assetPrecision(5), 3);
    EXPECT_EQ(assetPrecision(6), 6);
    EXPECT_EQ(quantityDecimals(VozOptionType::MarginalCfd, 5), 2);
    EXPECT_EQ(quantityDecimals(VozOptionType::MarginalCfd, 6), 2);
    EXPECT_EQ(quantityDecimals(VozOptionType::MarginalForex, 6), 3);
    EXPECT_EQ(defaultMinQuantity(VozOptionType::MarginalCfd).toString(), "0.01");
    EXPECT_EQ(contractMultiplier(VozOptionType::MarginalForex).toString(), "100000");
    EXPECT_EQ(lotPresets(VozOptionType::MarginalForex).front(), "0.001");
    EXPECT_EQ(lotPresets(VozOptionType::Cfd).back(), "2");
    EXPECT_EQ(lotUnitText(VozOptionType::Forex, true, true), "");
    EXPECT_EQ(lotUnitText(VozOptionType::MarginalForex, true, true).front(), ' ');
    EXPECT_EQ(quantityUnitName(VozOptionType::MarginalCfd, 5, false, false), "");
    bench.features->enabled.insert("count-in-units");
    EXPECT_EQ(quantityUnitName(VozOptionType::MarginalCfd, 5, false, false), "desktop.units.shares");
    EXPECT_EQ(quantityUnitName(VozOptionType::MarginalCfd, 6, false, false), "");
    EXPECT_EQ(quantityUnitName(VozOptionType::MarginalForex, 0, false, false),
              lotUnitText(VozOptionType::MarginalForex, false, false));
}

TEST_F(InstrumentTypesQueryTest, AnInstrumentTypeIsAvailableByItsFlagTheUserTheMarginModeAndRegulation) {
    for (const char* name : {"binary-instrument", "digital-instrument", "cfd-instrument",
                             "margin-cfd-instrument", "fx-options-instrument"})
        bench.features->enabled.insert(name);
    using T = VozOptionType;
    EXPECT_FALSE(isInstrumentTypeAvailable(T::Turbo)) << "no user";
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":7,"client_category_id":1,
        "kyc":{"isRegulatedUser":true}}})");
    EXPECT_FALSE(isInstrumentTypeAvailable(T::Turbo)) << "no current balance";
    bench.selectBalance(1, "USD");

    struct Case {
        T type;
        bool marginal;
        bool binaryPro;
        std::optional<bool> regulated; // the feature service's override
        bool available;
    };
    const Case cases[] = {
        {T::Turbo, false, false, {}, true},      {T::Turbo, false, true, {}, false}, // regulated, "-pro" on
        {T::Binary, false, true, false, true}, // the service says not regulated
        {T::Digital, false, true, {}, true},   // only "digital-instrument-pro" governs digital
        {T::Cfd, false, true, {}, true},         {T::Cfd, true, false, {}, false},
        {T::MarginalCfd, true, false, {}, true}, {T::MarginalCfd, false, false, {}, false},
        {T::Forex, false, false, {}, false}, // its flag is off
        {T::FxOption, false, true, {}, true},    {static_cast<T>(2), false, false, false, false},
    };
    for (const Case& c : cases) {
        bench.balances->marginal = c.marginal;
        bench.features->regulated = c.regulated;
        if (c.binaryPro)
            bench.features->enabled.insert("binary-instrument-pro");
        else
            bench.features->enabled.erase("binary-instrument-pro");
        EXPECT_EQ(isInstrumentTypeAvailable(c.type), c.available)
            << static_cast<int>(c.type) << " " << c.marginal;
    }

    // Client category 2 sees the option products whatever the "-pro" flags say.
    bench.features->enabled.insert("binary-instrument-pro");
    bench.features->regulated.reset();
    bench.balances->marginal = false;
    EXPECT_FALSE(isInstrumentTypeAvailable(T::Turbo));
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":7,"client_category_id":2,
        "kyc":{"isRegulatedUser":true}}})");
    EXPECT_TRUE(isInstrumentTypeAvailable(T::Turbo));

    // Offered: the type's list has arrived as well.
    EXPECT_FALSE(query->isInstrumentTypeOffered(T::Turbo));
    query->lockData().first->instrumentTypeSet.insert(static_cast<std::int32_t>(T::Turbo));
    EXPECT_TRUE(query->isInstrumentTypeOffered(T::Turbo));
    bench.features->enabled.erase("binary-instrument");
    EXPECT_FALSE(query->isInstrumentTypeOffered(T::Turbo));
}

TEST(InstrumentTypesTest, TextsAndArithmetic) {
    EXPECT_EQ(signedDecimalText(BigDecimal(0)), "+0");
    EXPECT_EQ(signedDecimalText(BigDecimal::fromString("-1.5")), "-1.5");
    EXPECT_EQ(decimalFixedText(BigDecimal(0), 4), "0");
    EXPECT_EQ(decimalFixedText(BigDecimal::fromString("1.5"), 3), "1.500");
    EXPECT_EQ(decimalFixedText(BigDecimal(2), 2), "2.00");
    EXPECT_EQ(mulDivOrZero(2, 3, 0), 0);
    EXPECT_EQ(mulDivOrZero(2, 3, 4), 1.5);
    EXPECT_EQ(proportionOrZero(0, 3, 4), 0);
    EXPECT_EQ(proportionOrZero(2, 3, 4), 6);
    EXPECT_EQ(decimalMulDivOrZero(BigDecimal(3), BigDecimal(4), BigDecimal(0)).toString(), "0");
    EXPECT_EQ(decimalMulDivOrZero(BigDecimal(3), BigDecimal(4), BigDecimal(2)).compare(BigDecimal(6)),
              dvcalc::CompareResult::Equal);
}

TEST(InstrumentTypesTest, StopLevelsMustBeFarEnoughOnTheRightSide) {
    struct Case {
        double price;
        bool takeProfit;
        bool buy;
        bool valid;
    };
    const Case cases[] = {
        {1.1005, true, true, false},
        {1.1011, true, true, true}, // buy take-profit above first + distance
        {1.0985, false, true, true},
        {1.0995, false, true, false}, // buy stop-loss below first - distance
        {1.0985, true, false, true},
        {1.0990, true, false, false}, // sell take-profit below second - distance
        {1.1010, false, false, true},
        {1.1005, false, false, false}, // sell stop-loss above second + distance
        {-1.0, true, true, false},
    };
    for (const Case& c : cases) {
        StopLevelRequest request;
        request.price = c.price;
        request.minDistance = 0.0010;
        request.takeProfit = c.takeProfit;
        request.buy = c.buy;
        request.first = 1.1000;
        request.second = 1.0998;
        EXPECT_EQ(isStopLevelPriceValid(request), c.valid) << c.price << " " << c.takeProfit << " " << c.buy;
    }
}

} // namespace

} // namespace F2
