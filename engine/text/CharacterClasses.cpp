#include "engine/text/CharacterClasses.h"

#include <algorithm>
#include <array>
#include <utility>

namespace F2 {

namespace {

using Range = std::pair<char32_t, char32_t>;

constexpr std::array<Range, 9> kEmojiRanges{{
    {0x1F100, 0x1F1FF},
    {0x1F300, 0x1F5FF},
    {0x1F600, 0x1F64F},
    {0x1F680, 0x1F6FF},
    {0x1F900, 0x1F9FF},
    {0x2300, 0x23FF},
    {0x2600, 0x27BF},
    {0x2B00, 0x2BFF},
    {0xFE00, 0xFE0F},
}};

// Sorted, for the binary search.
constexpr std::array<Range, 40> kScriptRanges{{
    {0x0020, 0x007F}, {0x00A0, 0x00FF}, {0x0100, 0x017F}, {0x0180, 0x024F}, {0x0250, 0x02AF},
    {0x02B0, 0x02FF}, {0x0300, 0x036F}, {0x0370, 0x03FF}, {0x0400, 0x04FF}, {0x0500, 0x052F},
    {0x0530, 0x058F}, {0x0600, 0x06FF}, {0x0E01, 0x0E7F}, {0x10A0, 0x10FF}, {0x1E00, 0x1EFF},
    {0x1F00, 0x1FFF}, {0x2000, 0x206F}, {0x2070, 0x209F}, {0x20A0, 0x20CF}, {0x2100, 0x214F},
    {0x2200, 0x22FF}, {0x2E80, 0x2EFF}, {0x2FF0, 0x2FFF}, {0x3000, 0x303F}, {0x3040, 0x309F},
    {0x30A0, 0x30FF}, {0x3100, 0x312F}, {0x3130, 0x318F}, {0x3190, 0x319F}, {0x31A0, 0x31BF},
    {0x31F0, 0x31FF}, {0x3300, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7AF},
    {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFE50, 0xFE6F}, {0xFF00, 0xFFEF}, {0xFFF0, 0xFFFF},
}};

bool inRange(char32_t c, const Range& range) {
    return c >= range.first && c <= range.second;
}

} // namespace

bool isSupportedCodePoint(char32_t c) {
    for (const Range& range : kEmojiRanges) {
        if (inRange(c, range))
            return true;
    }
    const auto after =
        std::upper_bound(kScriptRanges.begin(), kScriptRanges.end(), c,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != kScriptRanges.begin() && inRange(c, *(after - 1));
}

bool isAsciiSeparator(char32_t c) {
    if (c > 0x7F)
        return false;
    const bool digit = c >= U'0' && c <= U'9';
    const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    return !digit && !letter;
}

bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1ABE) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20F0) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool isWhiteSpaceCodePoint(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || (c >= 0x2000 && c <= 0x200B) || c == 0x205F ||
           c == 0x3000;
}

bool isLineBreakCodePoint(char32_t c) {
    return c == 0x0A || c == 0x0D;
}

bool isHyphenCodePoint(char32_t c) {
    return c == 0x2D || c == 0xAD || c == 0x2010 || c == 0x2212 || c == 0xFE63;
}

} // namespace F2
