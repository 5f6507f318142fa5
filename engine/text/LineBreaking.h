#pragma once

#include <cstdint>

namespace F2 {

// Character classes that text layout breaks lines by.

// U+0009, U+000A, U+000D, U+0020, U+2000-U+200B, U+205F and U+3000.
bool isBreakingSpace(char32_t c);
// Closing brackets and quotes, punctuation, small kana and iteration marks: no CJK line starts with one.
bool cannotStartLine(char32_t c);
// Opening brackets and quotes and currency signs: no CJK line ends with one.
bool cannotEndLine(char32_t c);

// Script numbers of scriptOf: the scripts of Unicode 8.0 in the alphabetical order of their names, from 1.
enum ScriptNumber : std::int32_t {
    ScriptNone = 0,
    ScriptArabic = 3,
    ScriptBengali = 10,
    ScriptCommon = 22,
    ScriptCyrillic = 26,
    ScriptDevanagari = 28,
    ScriptHan = 40,
    ScriptHangul = 41,
    ScriptHiragana = 45,
    ScriptInherited = 47,
    ScriptKatakana = 53,
    ScriptLatin = 60,
    ScriptThai = 124,
};

// The script of a code point; ScriptNone for one that lies in no range of the table.
std::int32_t scriptOf(char32_t c);

} // namespace F2
