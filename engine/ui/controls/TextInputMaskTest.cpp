#include "engine/ui/controls/TextInputMask.h"

#include "engine/text/UString.h"

#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

std::string applied(const TextInputMask& mask, const std::string& text, bool fill) {
    return UString::fromUtf32(mask.apply(UString::fromUtf8(text).toUtf32(), fill)).toUtf8();
}

TEST(TextInputMask, RawAndDisplayFormsOfMasksAndInputs) {
    const struct {
        const char* pattern;
        const char* input;
        const char* raw;
        const char* display;
        bool accepted;
    } cases[] = {
        {"##.##.####", "31122024", "31122024", "31.12.2024", true},
        {"##.##.####", "311", "311", "31.1", true},
        {"##.##.####", "31", "31", "31.", true},         // the literal after the last digit is filled in
        {"##.##.####", "31.12", "3112", "31.12.", true}, // a typed literal is consumed
        {"##.##.####", "31x2", "31", "31.", false},      // a refused character ends the result
        {"##.##.####", "311220245", "31122024", "31.12.2024", false}, // past the pattern's end
        {">LL|LL", "abcd", "ABcd", "ABcd", true},
        {"<LL", "AB", "ab", "ab", true},
        {"><|LL", "aB", "aB", "aB", true}, // as typed wins over the other markers
        {"?", "7", "", "", false},
        {"?", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9", true},      // anything but a digit
        {"&&&", " \xC3\xBF", " \xC3\xBF", " \xC3\xBF", true}, // space and U+00FF
        {"&", "\xC4\x80", "", "", false},                     // U+0100
        {"C", "\x7F", "", "", false},
        {"C", "\x01", "", "", false},
        {"aA9",
         "x\xE2\x82\xAC"
         "5",
         "x\xE2\x82\xAC"
         "5",
         "x\xE2\x82\xAC"
         "5",
         true},
        {"\xE2\x82\xAC ###", "12", "12", "\xE2\x82\xAC 12", true}, // a literal outside ASCII
        {"><|", "abc", "", "", false},                             // markers only
        {"", "any text", "any text", "any text", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " <- " + c.input);
        const TextInputMask mask(c.pattern);
        EXPECT_EQ(applied(mask, c.input, false), c.raw);
        EXPECT_EQ(applied(mask, c.input, true), c.display);
        EXPECT_EQ(mask.accepts(UString::fromUtf8(c.input).toUtf32()), c.accepted);
    }
}

TEST(TextInputMask, PositionsMapBetweenRawAndDisplay) {
    const TextInputMask mask("##.##");
    const struct { std::uint32_t raw, display; } placeholders[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}};
    for (const auto& p : placeholders) {
        EXPECT_EQ(mask.rawToDisplay(p.raw), p.display);
        EXPECT_EQ(mask.displayToRaw(p.display), p.raw);
    }
    EXPECT_EQ(mask.rawToDisplay(4), 5u) << "past the last placeholder: the pattern's length";
    EXPECT_EQ(mask.displayToRaw(2), 2u) << "the literal's position maps to the raw index after it";
    const TextInputMask none("");
    EXPECT_EQ(none.rawToDisplay(7), 7u);
    EXPECT_EQ(none.displayToRaw(7), 0u);
}

} // namespace
} // namespace F2
