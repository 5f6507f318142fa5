#include "engine/text/CharacterClasses.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(CharacterClasses, RangesAndTheirEdges) {
    const struct {
        char32_t c;
        bool supported, separator, combining, white;
    } cases[] = {
        {U'a', true, false, false, false},     {U'7', true, false, false, false},
        {U' ', true, true, false, true},       {U'-', true, true, false, false},
        {0x1F, false, true, false, false},     {0x7F, true, true, false, false},
        {0xE9, true, false, false, false},    // é: above U+007F, never a separator
        {0x0301, true, false, true, false},   // combining acute accent
        {0x05D0, false, false, false, false}, // Hebrew is not among the covered scripts
        {0x0627, true, false, false, false},  // Arabic alef
        {0x0E00, false, false, false, false}, // just below the Thai range
        {0x0E01, true, false, false, false},   {0x200B, true, false, false, true}, // zero-width space
        {0x20F0, false, false, true, false},   {0x3000, true, false, false, true},
        {0x1F600, true, false, false, false},  // emoji
        {0x1F650, false, false, false, false}, // between two emoji ranges
        {0x10000, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(isSupportedCodePoint(c.c), c.supported);
        EXPECT_EQ(isAsciiSeparator(c.c), c.separator);
        EXPECT_EQ(isCombiningMark(c.c), c.combining);
        EXPECT_EQ(isWhiteSpaceCodePoint(c.c), c.white);
    }
    EXPECT_TRUE(isLineBreakCodePoint(U'\n'));
    EXPECT_TRUE(isLineBreakCodePoint(U'\r'));
    EXPECT_FALSE(isLineBreakCodePoint(U'\t'));
    for (const char32_t hyphen : {U'-', U'\u00AD', U'\u2010', U'\u2212', U'\uFE63'})
        EXPECT_TRUE(isHyphenCodePoint(hyphen)) << static_cast<unsigned>(hyphen);
    for (const char32_t other : {U'_', U'\u2011', U'\u2013', U'\uFE62'})
        EXPECT_FALSE(isHyphenCodePoint(other)) << static_cast<unsigned>(other);
}

} // namespace
} // namespace F2
