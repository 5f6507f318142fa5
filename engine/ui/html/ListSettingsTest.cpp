#include "engine/ui/html/ListSettings.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/TagType.h"
#include "engine/ui/html/Word.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(ListSettings, MarkersFollowTheResolvedStyle) {
    const struct {
        const char* declared;
        std::int32_t parentValue;
        std::int32_t parentType;
        const char* marker;
    } cases[] = {
        {"default", ListStyle::Decimal, TagType::Ol, "3. "},
        {"default", ListStyle::Disc, TagType::Ul, "\u2022 "},
        {"default", ListStyle::Decimal, TagType::Div, "\u2022 "}, // outside a list: a bullet
        {"square", ListStyle::Decimal, TagType::Ol, "\u25AA "},
        {"none", ListStyle::Disc, TagType::Ul, ""},
        {"inherit", ListStyle::Decimal, TagType::Div, "3. "},
        {"circle", ListStyle::Decimal, TagType::Ol, "3. "}, // outside the table: "default"
    };
    for (const auto& c : cases) {
        ListSettings list;
        list.setOrdinal(3);
        list.parse(c.declared);
        list.resolve(c.parentValue, c.parentType);
        EXPECT_EQ(list.marker()->text(), c.marker) << c.declared;
    }
}

TEST(ListSettings, RebuildsTheMarkerOnlyWhenTheStyleChanges) {
    ListSettings list;
    list.setOrdinal(1);
    list.resolve(ListStyle::Decimal, TagType::Ol);
    const auto first = list.marker();
    list.resolve(ListStyle::Decimal, TagType::Ol);
    EXPECT_EQ(list.marker(), first);
    list.resolve(ListStyle::Disc, TagType::Ul);
    EXPECT_NE(list.marker(), first);
    EXPECT_EQ(list.marker()->text(), "\u2022 ");

    test::LogCapture log;
    ListSettings odd;
    odd.parse("inherit");
    odd.resolve(42, TagType::Ul);
    EXPECT_TRUE(log.hasLine("Unhandled list style type: 42"));
}

} // namespace
} // namespace F2::html
