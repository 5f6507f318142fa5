#include "services/features/FeatureReader.h"

#include "engine/json/JsonText.h"
#include "services/features/FeatureDefaults.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace F2;

TEST(FeatureDefaultsTest, TableHoldsEveryBuiltInFlagOnce) {
    const auto& table = builtInFeatureDefaults();
    ASSERT_EQ(table.size(), 268u);
    std::set<std::string> names;
    int enabled = 0;
    for (const FeatureDefault& row : table) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_EQ(row.status, row.isEnabled ? "enabled" : "disabled") << row.name;
        enabled += row.isEnabled ? 1 : 0;
        const bool special = row.name == "hidden-locales" || row.name == "newsfeed-buttons";
        EXPECT_EQ(row.params.empty(), !special) << row.name;
        EXPECT_EQ(row.version, row.name == "loyalty-program" ? 3 : 1) << row.name;
    }
    EXPECT_EQ(enabled, 73);
    EXPECT_EQ(names.count("dvex_allow_only_demo_trading"), 1u);
    EXPECT_EQ(table[71].params, R"(["ar"])");
    EXPECT_EQ(&builtInFeatureDefaults(), &table);
}

TEST(FeatureReaderTest, StatusAndUserDecideWhetherAFeatureIsOn) {
    const FeatureUser uk{206, false, "", ""};
    const FeatureUser ukVip{206, true, "", ""};
    const FeatureUser russia{165, false, "", ""};
    const FeatureUser office{29, false, "", ""};
    const FeatureUser china{43, false, "", ""};
    const FeatureUser other{1, false, "US-Options-Test", "UsOptionsTest"};
    const struct {
        const char* name;
        const char* status;
        std::optional<FeatureUser> user;
        bool enabled;
    } cases[] = {
        {"chat", "enabled", std::nullopt, true},
        {"chat", "enabled_off", std::nullopt, true},
        {"chat", "enabled-off", other, true},
        {"chat", "disabled", other, false},
        {"chat", "Enabled", other, false},
        {"chat", "enabled ", other, false},
        {"chat", "enabled_for_office", office, true},
        {"chat", "enabled_for_office", uk, false},
        {"chat", "enabled_for_russia", russia, true},
        {"chat", "enabled_for_russia_vip", russia, true},
        {"chat", "enabled_for_russia", office, true},
        {"chat", "enabled_for_russia", uk, false},
        {"chat", "enabled_for_cocos_islands", FeatureUser{45, false, "", ""}, true},
        {"chat", "enabled_for_cocos_islands", office, false},
        {"chat", "enabled_for_uk", uk, true},
        {"chat", "enabled_for_uk", other, false},
        {"chat", "enabled_for_uk_vip", uk, false},
        {"chat", "enabled_for_uk_vip", ukVip, true},
        {"chat", "enabled_for_china", china, true},
        {"chat", "enabled_for_china", std::nullopt, false},
        {"chat", "disabled_for_china", std::nullopt, true},
        {"chat", "disabled_for_china", china, false},
        {"chat", "disabled_for_china", uk, true},
        {"chat", "enabled_for_group", other, true},
        {"chat", "enabled_for_group", uk, false},
        {"chat", "enabled_for_experiments_group", other, true},
        {"chat", "enabled_for_experiments_group", std::nullopt, false},
        {"smart-feed", "whatever", std::nullopt, true},
        {"smart-feed", "enabled_for_uk", other, true},
        {"smart-feed", "disabled", other, false},
        {"default-theme", "dark", std::nullopt, true},
        {"islamic-account", "islamic-fxoption", std::nullopt, true},
        {"chat", "islamic-fxoption", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isEnabledByStatus(c.name, c.status, c.user), c.enabled)
            << c.name << " " << c.status << " " << (c.user ? c.user->countryId : -1);
    }
}

TEST(FeatureReaderTest, ReadsMembersAndDropsWhatIsNotThisPlatforms) {
    const struct {
        const char* json;
        bool read;
        const char* status;
        std::int32_t version;
        const char* category;
        const char* params;
    } cases[] = {
        {R"({"name":"a","status":"enabled","version":1,"category":"platform-4","params":{"x": [1, 2]}})",
         true, "enabled", 1, "platform-4", R"({"x":[1,2]})"},
        {R"({"name":"a","status":"enabled","version":"3","category":null,"params":null})", true, "enabled", 3,
         "", "null"},
        {R"({"name":"a","status":true,"version":2.9,"category":"","params":"images"})", true, "true", 2, "",
         R"("images")"},
        {R"({"name":"a","status":"enabled","version":[],"category":"platform-4","params":{}})", true,
         "enabled", 0, "platform-4", "{}"},
        {R"({"name":"a","status":"enabled","version":1,"category":"platform-9","params":{}})", false},
        {R"({"name":"a","status":"enabled","version":1,"category":"platform-4"})", false},
        {R"({"status":"enabled","version":1,"category":"platform-4","params":{}})", false},
        {R"({"name":7,"status":"enabled","version":1,"category":"platform-4","params":{}})", false},
        {R"(["a"])", false},
    };
    for (const auto& c : cases) {
        const auto record = readServerFeature(json::parseString(c.json), std::nullopt);
        ASSERT_EQ(record != nullptr, c.read) << c.json;
        if (!record)
            continue;
        EXPECT_EQ(record->name, "a");
        EXPECT_EQ(record->status, c.status) << c.json;
        EXPECT_EQ(record->version, c.version) << c.json;
        EXPECT_EQ(record->category, c.category) << c.json;
        EXPECT_EQ(record->params, c.params) << c.json;
    }
}

} // namespace
