#include "engine/renderer/Color.h"

#include "engine/css/CSSValue.h"

#include <cstring>
#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(ColorTest, ParsesEveryTextForm) {
    const struct {
        const char* text;
        Color color;
        bool recognised; // the flag after starting false
    } cases[] = {
        {"rgb(255, 0, 0)", {255, 0, 0, 255}, false}, // the function forms leave the flag alone
        {"rgb( 300 ,1,2 )", {255, 1, 2, 255}, false},
        {" rgb(255, 0, 0)", {0, 0, 0, 0}, false}, // the match is on the whole text
        {"rgba(0,0,0,0.5)", {0, 0, 0, 128}, false},
        {"rgba(0,0,0,1)", {0, 0, 0, 255}, false},
        {"rgba(0,0,0,0.5 )", {0, 0, 0, 128}, false},
        {"rgba(1,2,3,1.75)", {1, 2, 3, 255}, false},
        {"#f80", {255, 136, 0, 255}, true},
        {"#f808", {255, 136, 0, 136}, true},
        {"#ff8000", {255, 128, 0, 255}, true},
        {"#ff800080", {255, 128, 0, 128}, true},
        {"border #ff8000 solid", {255, 128, 0, 255}, true},
        {"#fffff", {0, 0, 0, 0}, false},
        {"red", {255, 0, 0, 255}, true},
        {"ReD", {255, 0, 0, 255}, true},
        {"#red", {255, 0, 0, 255}, true},
        {"lightblue", {0xAD, 0xD8, 0xE6, 255}, true},
        {"indianred", {0xCD, 0x5C, 0x5C, 255}, true},
        {"darkgrey", {0xA9, 0xA9, 0xA9, 255}, true},
        {"", {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        bool recognised = false;
        EXPECT_EQ(parseColorString(c.text, &recognised), c.color) << c.text;
        EXPECT_EQ(recognised, c.recognised) << c.text;
    }
    bool untouched = true;
    parseColorString("rgb(1,2,3)", &untouched);
    EXPECT_TRUE(untouched);
}

TEST(ColorTest, StyleSheetColoursFirstThenHexadecimalWithoutHash) {
    bool recognised = false;
    EXPECT_EQ(parseCssColor("00ff00", &recognised), (Color{0, 255, 0, 255}));
    EXPECT_TRUE(recognised);
    EXPECT_EQ(parseCssColor("Red", &recognised), (Color{255, 0, 0, 255}));
    EXPECT_EQ(parseCssColor("nothing", &recognised), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(recognised);

    // The style-sheet parser's own colour value wins when it knows the text.
    core::css::setValueParser([](const char* text, std::size_t length) -> core::css::CSSValuePtr {
        if (std::string_view(text, length) == "accent")
            return std::make_shared<core::css::CSSColor>(1, 2, 3, 4);
        return nullptr;
    });
    recognised = false;
    EXPECT_EQ(parseCssColor("accent", &recognised), (Color{1, 2, 3, 4}));
    EXPECT_TRUE(recognised);
    EXPECT_EQ(parseCssColor("ff8000", &recognised), (Color{255, 128, 0, 255}));
    core::css::setValueParser(nullptr);
}

TEST(ColorTest, HexadecimalOnlyParsers) {
    const struct {
        const char* text;
        Color bytes;
        Color rgb;
    } cases[] = {
        {"#abcd", {170, 187, 204, 221}, {255, 255, 255, 255}},
        {"abc", {170, 187, 204, 255}, {170, 187, 204, 255}},
        {"#12345", {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"ff800080", {255, 128, 0, 128}, {255, 255, 255, 255}},
        {"#ff8000", {255, 128, 0, 255}, {255, 128, 0, 255}},
        {"#zz8000", {0, 128, 0, 255}, {0, 128, 0, 255}}, // characters are not validated
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseColorBytes(c.text, std::strlen(c.text)), c.bytes) << c.text;
        EXPECT_EQ(parseColorRGB(c.text, std::strlen(c.text)), c.rgb) << c.text;
    }
}

TEST(ColorTest, ColourSpecsTakeTheColourItemAndTheAlphaItem) {
    const struct {
        const char* spec;
        Color color;
    } cases[] = {
        {"", {0, 0, 0, 0}},
        {"color=#FF8800", {255, 136, 0, 255}},
        {"color=FF8800", {255, 136, 0, 255}},
        {"color=ff8800;alpha=0.4", {255, 136, 0, 102}},
        {"alpha=0.5;color=#00FF00", {0, 255, 0, 128}},
        {"color=rgb(1,2,3);alpha=1", {1, 2, 3, 255}},
        {"color=#FF880080", {255, 136, 0, 255}}, // the colour's own alpha gives way to the alpha item
        {"color=#102030;alpha=2", {16, 32, 48, 255}},
        {"color=#102030;alpha=-1", {16, 32, 48, 0}},
        {"color=#102030;alpha=x", {16, 32, 48, 0}},
        {"alpha=0.4", {0, 0, 0, 102}},           // no colour text: what an empty text parses to
        {"color=red;alpha=1", {255, 0, 0, 255}}, // a name is not hexadecimal: no "#" in front
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseColorSpec(c.spec), c.color) << c.spec;
    EXPECT_EQ(styleValue("color=#FFF;alpha=0.5", "alpha="), "0.5");
    EXPECT_EQ(styleValue("color=#FFF;alpha=0.5", "size="), "");
}

TEST(ColorTest, PrintsUpperCaseHexadecimal) {
    EXPECT_EQ(colorToHexRGB(255, 128, 0), "FF8000");
    EXPECT_EQ(colorToHexRGBA(1, 0xAB, 0x10, 0xFE), "01AB10FE");
    EXPECT_EQ(colorToHexRGB(0x1FF, 0, 0), "FF0000") << "each component taken as a byte";
    EXPECT_EQ(hexDigitValue('g'), 0);
    EXPECT_EQ(parseByteDecimal("256"), 255);
    EXPECT_EQ(parseByteDecimal("042"), 42);
}

} // namespace
} // namespace F2
