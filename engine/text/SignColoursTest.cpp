#include "engine/text/SignColours.h"

#include "engine/text/MVLocalization.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>

namespace F2 {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::map<std::string_view, ThemeColour> kPalette = {
    {"green", 1}, {"red", 2}, {"white", 3}, {"grey", 4}, {"labelColor", 5}, {"greenText", 6}, {"redText", 7},
};

class SignColours : public ::testing::Test {
protected:
    void SetUp() override {
        setThemeColourLookup([](std::string_view key) { return kPalette.at(key); });
    }
    void TearDown() override { setThemeColourLookup({}); }
};

TEST_F(SignColours, TextStyleRoundsSmallValuesToZero) {
    const struct {
        double value;
        int decimals;
        const char* style;
    } cases[] = {
        {0.004, 2, "label"},
        {0.004, 3, "green_text"},
        {0.005, 2, "green_text"},
        {-0.004, 3, "label"},
        {-0.005, 2, "label"},
        {-0.006, 2, "red_text"},
        {-0.006, 5, "red_text"},
        {0, 2, "label"},
        {-0.0, 2, "label"},
        {kNaN, 2, "label"},
        {12.5, 0, "green_text"},
        {-12.5, 0, "red_text"},
        {std::numeric_limits<double>::infinity(), 2, "green_text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textStyleForSign(c.value, c.decimals), c.style) << c.value << " at " << c.decimals;
    }
    EXPECT_EQ(colorClassForSign(0.004, "neutral"), "neutral");
    EXPECT_EQ(colorClassForSign(0.006, "neutral"), "green");
    EXPECT_EQ(colorClassForSign(-1, "neutral"), "red");
    EXPECT_EQ(pickBySign(3, "up", "down", "flat", 2), "up");
}

TEST_F(SignColours, ThemeColoursBySign) {
    EXPECT_EQ(profitValueColor(0.005, false), kPalette.at("greenText"));
    EXPECT_EQ(profitValueColor(0.004, false), kPalette.at("labelColor"));
    EXPECT_EQ(profitValueColor(0.004, true), kPalette.at("white"));
    EXPECT_EQ(profitValueColor(-0.005, false), kPalette.at("labelColor"));
    EXPECT_EQ(profitValueColor(-0.0051, false), kPalette.at("redText"));
    EXPECT_EQ(profitValueColor(kNaN, true), kPalette.at("white"));

    EXPECT_EQ(colorForSign(0.5, false, 0.5), kPalette.at("labelColor"));
    EXPECT_EQ(colorForSign(-0.5, true, 0.5), kPalette.at("grey"));
    EXPECT_EQ(colorForSign(0.51, false, 0.5), kPalette.at("green"));
    EXPECT_EQ(colorForSign(-0.51, false, 0.5), kPalette.at("red"));
    EXPECT_EQ(colorForSign(kNaN, false, 0), kPalette.at("labelColor"));
    EXPECT_EQ(colorForSign(0, true, 0), kPalette.at("grey"));

    EXPECT_EQ(colorAgainstHundred(100, false), kPalette.at("redText"));
    EXPECT_EQ(colorAgainstHundred(100.01, false), kPalette.at("greenText"));
    EXPECT_EQ(colorAgainstHundred(0, false), kPalette.at("labelColor"));
    EXPECT_EQ(colorAgainstHundred(-5, true), kPalette.at("grey"));
    EXPECT_EQ(colorAgainstHundred(kNaN, true), kPalette.at("redText"));
}

TEST_F(SignColours, CategoryKeys) {
    MVLocalization::instance().addMessage("desktop.choose.cat_stock_single", "Stock");
    MVLocalization::instance().addMessage("desktop.choose.cat_crypto", "Crypto");
    EXPECT_EQ(categoryKey("Stock"), "cat_stock");
    EXPECT_EQ(categoryKey("ÉTF"), "cat_\xC3\x89tf"); // ASCII letters only
    EXPECT_EQ(categoryCaptionKey("Stock", true), "desktop.choose.cat_stock_single");
    EXPECT_EQ(categoryCaptionKey("Stock", false), "desktop.choose.cat_other");
    EXPECT_EQ(categoryCaptionKey("CRYPTO", false), "desktop.choose.cat_crypto");
    EXPECT_EQ(categoryCaptionKey("Unknown", true), "desktop.choose.cat_other");
    EXPECT_EQ(otherCategoryKey(), "desktop.choose.cat_other");
}

struct TextElement {
    UString text;
    void setText(const UString& value) { text = value; }
};

TEST_F(SignColours, SetTextUtf8ConvertsToUtf16) {
    TextElement element;
    setTextUtf8(&element, "–$5");
    EXPECT_EQ(element.text.length(), 3);
    EXPECT_EQ(element.text[0], u'\u2013');
    setTextUtf8<TextElement>(nullptr, "ignored");
}

} // namespace
} // namespace F2
