#include "engine/ui/html/TagTables.h"

#include "engine/ui/html/TagType.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(TagTables, NameEveryTagTypeAndNothingElse) {
    EXPECT_EQ(tagName(TagType::Unknown), "");
    EXPECT_EQ(tagName(TagType::Root), "root");
    EXPECT_EQ(tagName(TagType::Text), "");
    EXPECT_EQ(tagName(TagType::H1), "h1");
    EXPECT_EQ(tagName(TagType::B), "b");
    EXPECT_EQ(tagName(TagType::Img), "img");
    EXPECT_EQ(tagName(TagType::Blockquote), "blockquote");
    EXPECT_EQ(tagName(TagType::Sub), "sub");
    EXPECT_EQ(tagName(29), "");
    EXPECT_EQ(tagName(-1), "");
}

TEST(TagTables, GiveEveryTagTypeButTheRootItsDefaults) {
    for (std::int32_t type = TagType::Text; type <= TagType::kLast; ++type) {
        const PropertyMap* defaults = defaultTagStyles(type);
        ASSERT_NE(defaults, nullptr) << type;
        EXPECT_EQ(defaults->count("display"), 1u) << type;
    }
    EXPECT_EQ(defaultTagStyles(TagType::Root), nullptr);
    EXPECT_EQ(defaultTagStyles(TagType::Unknown), nullptr);
    EXPECT_EQ(*defaultTagStyles(TagType::A), (PropertyMap{{"display", "inline"},
                                                          {"text-decoration", "underline"},
                                                          {"cursor", "pointer"},
                                                          {"color", "#0000EE"}}));
    // sub and sup differ only in their vertical alignment.
    PropertyMap sub = *defaultTagStyles(TagType::Sub);
    PropertyMap sup = *defaultTagStyles(TagType::Sup);
    EXPECT_EQ(sub.at("vertical-align"), "bottom");
    EXPECT_EQ(sup.at("vertical-align"), "top");
    sub.erase("vertical-align");
    sup.erase("vertical-align");
    EXPECT_EQ(sub, sup);
    // The hover state of a link starts from the same defaults: its one entry has no property.
    ASSERT_NE(hoverTagStyles(TagType::A), nullptr);
    EXPECT_EQ(*hoverTagStyles(TagType::A), (PropertyMap{{"", ""}}));
    EXPECT_EQ(hoverTagStyles(TagType::P), nullptr);
}

} // namespace
} // namespace F2::html
