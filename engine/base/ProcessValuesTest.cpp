#include "engine/base/ProcessValues.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(ProcessValuesTest, SplitTranslationGroups) {
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {}},
        {"&groups[]=front", {"front"}},
        {"&groups[]=front&groups[]=desktop", {"front", "desktop"}},
        {"lead&groups[]=&groups[]=x", {"lead", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitTranslationGroups(c.text), c.expected) << c.text;
}

TEST(ProcessValuesTest, LocaleSwitchNeedsMoreThanOneCharacter) {
    currentLanguage() = "en";
    currentLocaleName() = "en_US";
    EXPECT_FALSE(applyLocaleSwitch("t"));
    EXPECT_EQ(currentLanguage(), "en");
    EXPECT_EQ(currentLocaleName(), "en_US");
    EXPECT_TRUE(applyLocaleSwitch("th_TH"));
    EXPECT_EQ(currentLanguage(), "th");
    EXPECT_EQ(currentLocaleName(), "th_TH");
}

TEST(ProcessValuesTest, ProxyChangedOnlyWhenTheValueChanges) {
    setProxySetting("");
    int changes = 0;
    auto keep = proxyChanged().connect([&] { ++changes; });
    setProxySetting("p.example:3128");
    setProxySetting("p.example:3128");
    EXPECT_EQ(changes, 1);
    setProxySetting("");
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace F2
