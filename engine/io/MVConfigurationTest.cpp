#include "engine/io/MVConfiguration.h"

#include "engine/io/testing/PackContext.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(MVConfigurationTest, BooleanTexts) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},   {"ON", true},   {"1", true},  {"!0", true},     {"!false", true}, {"!x", true},
        {"!true", false}, {"!!x", false}, {"!", false}, {"", false},      {"True", false},  {"on", false},
        {"On", false},    {"yes", false}, {"0", false}, {"false", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MVConfiguration::toBool(c.text), c.expected) << '"' << c.text << '"';
}

TEST(MVConfigurationTest, TypedGettersUseDefaultsOnlyForAbsentNames) {
    MVConfiguration config;
    config.set("count", "42");
    config.set("negative", "-7");
    config.set("word", "abc");
    config.set("ratio", "1.5");
    config.set("empty", "");

    EXPECT_EQ(config.getInt("count", 5), 42);
    EXPECT_EQ(config.getInt("negative", 5), -7);
    EXPECT_EQ(config.getInt("word", 5), 0);
    EXPECT_EQ(config.getInt("missing", 5), 5);
    EXPECT_DOUBLE_EQ(config.getFloat("ratio", 2.0), 1.5);
    EXPECT_DOUBLE_EQ(config.getFloat("word", 2.0), 0.0);
    EXPECT_FALSE(config.getBool("empty", true));
    EXPECT_TRUE(config.getBool("missing", true));
    EXPECT_EQ(config.getString("missing", "fallback"), "fallback");

    float scale = 3.0f;
    bool flag = true;
    std::string text = "kept";
    config.readFloat("missing", scale);
    config.readBool("missing", flag);
    config.readString("missing", text);
    EXPECT_EQ(scale, 3.0f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "kept");
    config.readFloat("ratio", scale);
    config.readString("word", text);
    EXPECT_EQ(scale, 1.5f);
    EXPECT_EQ(text, "abc");
}

TEST(MVConfigurationTest, InsertKeepsTheFirstValue) {
    MVConfiguration config;
    EXPECT_TRUE(config.insert("a", "first"));
    EXPECT_FALSE(config.insert("a", "second"));
    EXPECT_EQ(config.getString("a"), "first");
    config.set("a", "replaced");
    EXPECT_EQ(config.getString("a"), "replaced");
}

TEST(MVConfigurationTest, ParsesConfigurationText) {
    MVConfiguration config;
    config.parseText("// heading comment\n"
                     "  size > 12 \n"
                     "# a skipped line\n"
                     "\n"
                     "name > Sans /* inline */ Serif\n"
                     "size > 14\n"
                     "/* a block\n"
                     "   over lines > x */\n"
                     "flag > ON // trailing\n"
                     "no separator here\n"
                     "last > value\n"
                     "box > 1 > 2");
    EXPECT_EQ(config.getString("size"), "12");
    EXPECT_EQ(config.getString("name"), "Sans  Serif");
    EXPECT_TRUE(config.getBool("flag"));
    EXPECT_EQ(config.getString("last"), "value");
    EXPECT_FALSE(config.contains("over lines"));
    EXPECT_EQ(config.getString("box"), "1") << "text after a second separator is ignored";
    EXPECT_EQ(config.size(), 5u);
}

TEST(MVConfigurationTest, LoadsAResourceOfThePack) {
    MVConfiguration config;
    EXPECT_FALSE(config.load("fontdefaultcfg.txt")) << "no resource manager yet";
    test::PackContext context;
    ASSERT_TRUE(config.load("fontdefaultcfg.txt"));
    EXPECT_EQ(config.getString("lineHeight"), "53");
    EXPECT_EQ(config.getString("fallback"), "fallback:normal");
    MVConfiguration missing;
    EXPECT_FALSE(missing.load("fontnosuchcfg.txt"));
    EXPECT_TRUE(missing.empty());
}

} // namespace
} // namespace F2
