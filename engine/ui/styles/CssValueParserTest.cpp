#include "engine/ui/styles/CssValueParser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace F2;
using namespace F2::core::css;
using F2::ui::styles::parseCssValue;

namespace {

CSSValuePtr parse(const std::string& text) {
    return parseCssValue(text.data(), text.size());
}

template <typename T> const T* as(const CSSValuePtr& value, int kind) {
    return value && value->type() == kind ? static_cast<const T*>(value.get()) : nullptr;
}

std::uint32_t bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return r | (g << 8) | (b << 16) | (std::uint32_t{a} << 24);
}

} // namespace

TEST(CssValueParser, LengthsAndAnglesAreNormalised) {
    struct Case {
        const char* text;
        int kind;
        double value;
        int unit;
    };
    const double pi = 3.141592653589793;
    const Case cases[] = {
        {"12px", CSSValue::Distance, 12, CSSDistance::Pixels},
        {"50%", CSSValue::Distance, 50, CSSDistance::Percent},
        {"1.5em", CSSValue::Distance, 1.5, CSSDistance::Em},
        {"1in", CSSValue::Distance, 96, CSSDistance::Pixels},
        {"2.54cm", CSSValue::Distance, 96, CSSDistance::Pixels},
        {"25.4mm", CSSValue::Distance, 96, CSSDistance::Pixels},
        {"72pt", CSSValue::Distance, 96, CSSDistance::Pixels},
        {"6pc", CSSValue::Distance, 96, CSSDistance::Pixels},
        {"-3", CSSValue::Number, -3, 0},
        {"180deg", CSSValue::Angle, pi, 0},
        {"200grad", CSSValue::Angle, pi, 0},
        {"0.5turn", CSSValue::Angle, pi, 0},
        {"2rad", CSSValue::Angle, 2, 0},
    };
    for (const Case& c : cases) {
        const CSSValuePtr value = parse(c.text);
        ASSERT_TRUE(value && value->type() == c.kind) << c.text;
        if (c.kind == CSSValue::Distance) {
            const auto* distance = as<CSSDistance>(value, CSSValue::Distance);
            EXPECT_NEAR(distance->value(), c.value, 1e-9) << c.text;
            EXPECT_EQ(distance->unit(), c.unit) << c.text;
        } else if (c.kind == CSSValue::Angle) {
            EXPECT_NEAR(as<CSSAngle>(value, CSSValue::Angle)->value(), c.value, 1e-12) << c.text;
        } else {
            EXPECT_EQ(as<CSSNumber>(value, CSSValue::Number)->value(), c.value) << c.text;
        }
    }
    EXPECT_EQ(parse("3ex"), nullptr);
    EXPECT_EQ(parse(""), nullptr);
    EXPECT_EQ(parseCssValue(nullptr, 4), nullptr);
}

TEST(CssValueParser, ColoursStringsArraysAndFunctions) {
    EXPECT_EQ(as<CSSColor>(parse("rgba(255, 0, 0, 0.5)"), CSSValue::Color)->color(), bytes(255, 0, 0, 128));
    EXPECT_EQ(as<CSSColor>(parse("rgb(300, -5, 0)"), CSSValue::Color)->color(), bytes(255, 0, 0, 255));
    EXPECT_EQ(parse("rgb(1, 2)"), nullptr);
    EXPECT_EQ(as<CSSColor>(parse("#ff800080"), CSSValue::Color)->color(), bytes(255, 128, 0, 128));
    EXPECT_EQ(as<CSSColor>(parse("red"), CSSValue::Color)->color(), bytes(255, 0, 0, 255));
    EXPECT_EQ(as<CSSString>(parse("none"), CSSValue::String)->text(), "none");
    EXPECT_EQ(as<CSSString>(parse("'a b'"), CSSValue::String)->text(), "a b");

    const CSSValuePtr pairValue = parse("10px 20px");
    const auto* pair = as<CSSArray>(pairValue, CSSValue::Array);
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->size(), 2u);
    EXPECT_EQ((*pair)[1]->type(), CSSValue::Distance);

    const CSSValuePtr penValue = parse("pen(red, 2px)");
    const auto* pen = as<CSSFunction>(penValue, CSSValue::Function);
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->name(), "pen");
    ASSERT_EQ(pen->arguments().size(), 2u);
    EXPECT_EQ(pen->arguments()[0]->type(), CSSValue::Color);
    EXPECT_EQ(pen->arguments()[1]->type(), CSSValue::Distance);

    const CSSValuePtr groupedValue = parse("f(1 2, 3)");
    const auto* grouped = as<CSSFunction>(groupedValue, CSSValue::Function);
    ASSERT_TRUE(grouped);
    ASSERT_EQ(grouped->arguments().size(), 2u);
    EXPECT_EQ(grouped->arguments()[0]->type(), CSSValue::Array);
    EXPECT_EQ(grouped->arguments()[1]->type(), CSSValue::Number);
    const CSSValuePtr empty = parse("f()");
    EXPECT_EQ(as<CSSFunction>(empty, CSSValue::Function)->arguments().size(), 0u);

    const CSSValuePtr gradientValue = parse("linear-gradient(to bottom, #ff0000ff, #000000ff)");
    const auto* gradient = as<CSSFunction>(gradientValue, CSSValue::Function);
    ASSERT_TRUE(gradient);
    ASSERT_EQ(gradient->arguments().size(), 3u);
    EXPECT_EQ(gradient->arguments()[0]->type(), CSSValue::Array) << "to bottom";
}

TEST(CssValueParser, InstalledItServesCoreParseValue) {
    setValueParser(nullptr);
    EXPECT_EQ(parseValue("12px", 0), nullptr);
    F2::ui::styles::installCssValueParser();
    const CSSValuePtr value = parseValue("12px", 0);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type(), CSSValue::Distance);
    setValueParser(nullptr);
}
