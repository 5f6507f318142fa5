#pragma once

// Classes of Unicode code points that text editing asks about: which characters a text box accepts, which
// separate words, which combine with the character before them, and which are blank or break lines.

namespace F2 {

// The emoji ranges and the scripts the program's fonts cover.
bool isSupportedCodePoint(char32_t c);
// Up to U+007F and neither an ASCII digit nor an ASCII letter; never true above U+007F.
bool isAsciiSeparator(char32_t c);
// The combining diacritical mark blocks.
bool isCombiningMark(char32_t c);
// Tab, line feed, carriage return, space, U+2000 to U+200B, U+205F and U+3000.
bool isWhiteSpaceCodePoint(char32_t c);
// Line feed and carriage return.
bool isLineBreakCodePoint(char32_t c);
// Hyphen-minus, soft hyphen, hyphen, minus sign and small hyphen-minus: a word may break after them.
bool isHyphenCodePoint(char32_t c);

} // namespace F2
