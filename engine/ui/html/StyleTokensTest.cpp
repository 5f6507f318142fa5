#include "engine/ui/html/StyleTokens.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

using Tokens = std::vector<StyleToken>;

TEST(StyleTokens, SplitsValuesIntoNumbersWithUnitsAndWords) {
    const struct {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"14px", {{"14", "px"}}},
        {"1.5em", {{"1.5", "em"}}},
        {"50%", {{"50", "%"}}},
        {"10% 5%", {{"10", "%"}, {"5", "%"}}},
        {"bold", {{"", "bold"}}},
        {"1em 0 0.6em 0", {{"1", "em"}, {"0", ""}, {"0.6", "em"}, {"0", ""}}},
        {"-5px", {{"", "-"}, {"5", "px"}}},
        {".5em", {{"5", "em"}}},
        {"rgba(255, 0, 0, 0.5)", {{"", "rgba(255, 0, 0, 0.5)"}}},
        {"1px solid rgb(1,2,3)", {{"1", "px"}, {"", "solid"}, {"", "rgb(1,2,3)"}}},
        // A "#" colour keeps its digits, so that the border shorthand counts three tokens.
        {"1px solid #ff0000", {{"1", "px"}, {"", "solid"}, {"", "#ff0000"}}},
        {"#0000EE", {{"", "#0000EE"}}},
        {"5px,", {{"5", "px"}, {"", ""}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitStyleTokens(c.text), c.tokens) << c.text;
    EXPECT_EQ(readStyleToken("a 14px", 0).stop, 1u) << "a blank ends a word where it stands";
}

TEST(StyleTokens, StyleStringsKeepTheFirstDeclarationOfAPropertyNormalised) {
    const struct {
        const char* text;
        PropertyMap properties;
    } cases[] = {
        {"color: red; color: blue", {{"color", "red"}}},
        {"COLOR:Red;Margin-Top : 5PX", {{"color", "red"}, {"margin-top", "5px"}}},
        {"font-family: 'Open Sans; Bold'; color:#AB12cd",
         {{"font-family", "open sans bold"}, {"color", "#ab12cd"}}},
        {"color: red ;", {{"color", "red "}}},
        {"width: 10px !important", {{"width", "10px important"}}},
        {"color", {}},
        {"color:", {}},
        {"  ;;; ", {}},
    };
    for (const auto& c : cases) {
        PropertyMap properties;
        parseStyleString(c.text, properties);
        EXPECT_EQ(properties, c.properties) << c.text;
    }
    EXPECT_EQ(normalizeStyleToken(" A:b;\"c\"/+d\t_%()#,.-  e"), " abcd_%()#,.- e");
}

} // namespace
} // namespace F2::html
