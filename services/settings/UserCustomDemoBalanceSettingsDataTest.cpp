#include "services/settings/UserCustomDemoBalanceSettingsData.h"

#include "engine/json/JsonText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2 {

TEST(UserCustomDemoBalanceSettingsDataTest, ReadsEachFormWritesADoubleAndANaNAlwaysDiffers) {
    const struct {
        const char* json;
        const char* error;
        double amount;
    } cases[] = {
        {R"({"custom_demo_balance":1000})", "", 1000.0},
        {R"({"custom_demo_balance":"250.5"})", "", 250.5},
        {R"({"custom_demo_balance":"many"})", "", 0.0},
        {R"({"custom_demo_balance":true})", "", 1.0},
        {R"({"custom_demo_balance":null})", "Attribute is not nullable: custom_demo_balance", 9.0},
        {"{}", "Missing mandatory attribute: custom_demo_balance", 9.0},
        {R"({"custom_demo_balance":[1]})", "Attribute has incompatible type: custom_demo_balance", 9.0},
        {"3", "Object is expected", 9.0},
    };
    for (const auto& c : cases) {
        UserCustomDemoBalanceSettingsData record{9.0};
        std::string error;
        EXPECT_EQ(UserCustomDemoBalanceSettingsData::readJson(record, json::parseString(c.json), 1, &error),
                  !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(record.custom_demo_balance, c.amount) << c.json;
    }

    const UserCustomDemoBalanceSettingsData record{250.5};
    json::JsonValue written;
    ASSERT_TRUE(UserCustomDemoBalanceSettingsData::toJson(record, written, nullptr));
    EXPECT_EQ(written, json::parseString(R"({"custom_demo_balance":250.5})"));
    UserCustomDemoBalanceSettingsData again;
    ASSERT_TRUE(UserCustomDemoBalanceSettingsData::readJson(again, written, 1, nullptr));
    EXPECT_EQ(again, record);
    const UserCustomDemoBalanceSettingsData nan{std::nan("")};
    EXPECT_FALSE(nan == nan);
}

} // namespace F2
