#include "services/settings/UserShortcutsSettingsData.h"

#include "engine/json/JsonText.h"

#include <gtest/gtest.h>

namespace F2 {

TEST(UserShortcutsSettingsDataTest, ReadsWritesAndReadsBackAndKeepsTheNamesBeforeABadOne) {
    const struct {
        const char* json;
        const char* error;
        std::set<std::string> names;
    } cases[] = {
        {R"({"disabled_shortcuts":["b","a","b"]})", "", {"a", "b"}},
        {R"({"disabled_shortcuts":null})", "", {"kept"}},
        {"{}", "", {"kept"}},
        {R"({"disabled_shortcuts":["a",5,"c"]})",
         "Attribute has incompatible type: disabled_shortcuts",
         {"a"}},
        {R"({"disabled_shortcuts":"a"})", "Attribute has incompatible type: disabled_shortcuts", {}},
        {"[]", "Object is expected", {"kept"}},
    };
    for (const auto& c : cases) {
        UserShortcutsSettingsData record{{"kept"}};
        std::string error;
        EXPECT_EQ(UserShortcutsSettingsData::readJson(record, json::parseString(c.json), 1, &error),
                  !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(record.disabled_shortcuts, c.names) << c.json;
    }

    UserShortcutsSettingsData record;
    ASSERT_TRUE(UserShortcutsSettingsData::readJson(
        record, json::parseString(R"({"disabled_shortcuts":["b","a"]})"), 1, nullptr));
    json::JsonValue written;
    ASSERT_TRUE(UserShortcutsSettingsData::toJson(record, written, nullptr));
    EXPECT_EQ(written, json::parseString(R"({"disabled_shortcuts":["a","b"]})")) << "ascending";
    UserShortcutsSettingsData again;
    ASSERT_TRUE(UserShortcutsSettingsData::readJson(again, written, 1, nullptr));
    EXPECT_EQ(again, record);
}

} // namespace F2
