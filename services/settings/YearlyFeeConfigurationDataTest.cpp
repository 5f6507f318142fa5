#include "services/settings/YearlyFeeConfigurationData.h"

#include "engine/json/JsonText.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

std::map<std::string, std::string> texts(const YearlyFeeConfigurationData::Amounts& amounts) {
    std::map<std::string, std::string> out;
    for (const auto& [key, amount] : amounts)
        out[key] = amount.toString();
    return out;
}

} // namespace

TEST(YearlyFeeConfigurationDataTest, ReadsEachAmountFormAndStopsAtTheFirstBadOne) {
    using Texts = std::map<std::string, std::string>;
    const struct {
        const char* json;
        const char* error;
        Texts longSide;
        Texts shortSide;
    } cases[] = {
        {R"({"yearlyFeeLong":{"a":"0.25","b":3}})", "", {{"a", "0.25"}, {"b", "3"}}, {{"kept", "1"}}},
        {R"({"yearlyFeeLong":null,"yearlyFeeShort":{"c":0.12345678901234567}})",
         "",
         {{"kept", "1"}},
         {{"c", "0.1234567890123457"}}},
        {R"({"yearlyFeeLong":{"a":"1","b":true},"yearlyFeeShort":{}})",
         "Attribute has incompatible type: yearlyFeeLong",
         {{"a", "1"}},
         {{"kept", "1"}}},
        {R"({"yearlyFeeShort":{"a":null}})",
         "Attribute has incompatible type: yearlyFeeShort",
         {{"kept", "1"}},
         {}},
        {R"({"yearlyFeeLong":[]})",
         "Attribute has incompatible type: yearlyFeeLong",
         {{"kept", "1"}},
         {{"kept", "1"}}},
        {"[]", "Object is expected", {{"kept", "1"}}, {{"kept", "1"}}},
    };
    for (const auto& c : cases) {
        YearlyFeeConfigurationData record;
        record.yearlyFeeLong["kept"] = dvcalc::BigDecimal(1);
        record.yearlyFeeShort["kept"] = dvcalc::BigDecimal(1);
        std::string error;
        EXPECT_EQ(YearlyFeeConfigurationData::readJson(record, json::parseString(c.json), 1, &error),
                  !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(texts(record.yearlyFeeLong), c.longSide) << c.json;
        EXPECT_EQ(texts(record.yearlyFeeShort), c.shortSide) << c.json;
    }
}

TEST(YearlyFeeConfigurationDataTest, WritesTextsReadsBackEqualAndComparesByValue) {
    YearlyFeeConfigurationData record;
    ASSERT_TRUE(YearlyFeeConfigurationData::readJson(
        record, json::parseString(R"({"yearlyFeeLong":{"b":3,"a":"0.25"}})"), 1, nullptr));
    json::JsonValue written;
    ASSERT_TRUE(YearlyFeeConfigurationData::toJson(record, written, nullptr));
    EXPECT_EQ(written, json::parseString(R"({"yearlyFeeLong":{"a":"0.25","b":"3"},"yearlyFeeShort":{}})"));
    YearlyFeeConfigurationData again;
    ASSERT_TRUE(YearlyFeeConfigurationData::readJson(again, written, 1, nullptr));
    EXPECT_TRUE(again == record);

    YearlyFeeConfigurationData scaled = record;
    scaled.yearlyFeeLong["a"] = dvcalc::BigDecimal::fromString("0.250");
    EXPECT_TRUE(scaled == record) << "1.5 and 1.50 are the same amount";
    scaled.yearlyFeeLong["a"] = dvcalc::BigDecimal::notANumber();
    EXPECT_FALSE(scaled == scaled);
    scaled = record;
    scaled.yearlyFeeShort["a"] = dvcalc::BigDecimal(0);
    EXPECT_FALSE(scaled == record);
}

} // namespace F2
