#include "engine/text/LineBreaking.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(LineBreakingTest, BreakingSpacesAreExactlyTheListedOnes) {
    for (char32_t c : {U'\t', U'\n', U'\r', U' ', U'\u2000', U'\u200B', U'\u205F', U'\u3000'})
        EXPECT_TRUE(isBreakingSpace(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'a', U'\u00A0', U'\u200C', U'\u2060', U'\u0008'})
        EXPECT_FALSE(isBreakingSpace(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(LineBreakingTest, CjkLineStartAndEndClasses) {
    for (char32_t c :
         {U'!', U')', U',', U'.', U':', U';', U'?', U'\u3001', U'\u3002', U'\u300D', U'\uFF01', U'\uFF09',
          U'\uFF0C', U'\u3041', U'\u3043', U'\u30A1', U'\u30C3', U'\u31F0', U'\u31FF'})
        EXPECT_TRUE(cannotStartLine(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'(', U'a', U'\u3042', U'\u300C'})
        EXPECT_FALSE(cannotStartLine(c)) << std::hex << static_cast<unsigned>(c);

    for (char32_t c :
         {U'$', U'(', U'[', U'{', U'\u00A3', U'\u00A5', U'\u2018', U'\u300C', U'\uFF08', U'\uFFE5'})
        EXPECT_TRUE(cannotEndLine(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U')', U'a', U'\u3002'})
        EXPECT_FALSE(cannotEndLine(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(LineBreakingTest, ScriptsOfCodePoints) {
    const struct {
        char32_t c;
        std::int32_t script;
    } cases[] = {
        {U'A', ScriptLatin},         {U'0', ScriptCommon},          {U'\u0416', ScriptCyrillic},
        {U'\u0627', ScriptArabic},   {U'\u0915', ScriptDevanagari}, {U'\u0995', ScriptBengali},
        {U'\u0E01', ScriptThai},     {U'\u4E2D', ScriptHan},        {U'\uAC00', ScriptHangul},
        {U'\u3042', ScriptHiragana}, {U'\u30A2', ScriptKatakana},   {U'\u0301', ScriptInherited},
        {U'\u0378', ScriptNone},     {U'\U0010FFFF', ScriptNone},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(scriptOf(entry.c), entry.script) << std::hex << static_cast<unsigned>(entry.c);
}

} // namespace
} // namespace F2
