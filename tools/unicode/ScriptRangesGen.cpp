// Writes the script-range table of engine/text/ScriptTable.cpp from ICU's character data, limited to the
// characters and scripts of Unicode 8.0, whose script list (in alphabetical order, from 1) gives the numbers.
//   g++ -std=c++20 tools/unicode/ScriptRangesGen.cpp -licuuc -o /tmp/gen && /tmp/gen > ranges.inc
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

static const char* const kScripts[] = {
    "Ahom", "Anatolian_Hieroglyphs", "Arabic", "Armenian", "Avestan", "Balinese", "Bamum", "Bassa_Vah", "Batak",
    "Bengali", "Bopomofo", "Brahmi", "Braille", "Buginese", "Buhid", "Canadian_Aboriginal", "Carian",
    "Caucasian_Albanian", "Chakma", "Cham", "Cherokee", "Common", "Coptic", "Cuneiform", "Cypriot", "Cyrillic",
    "Deseret", "Devanagari", "Duployan", "Egyptian_Hieroglyphs", "Elbasan", "Ethiopic", "Georgian", "Glagolitic",
    "Gothic", "Grantha", "Greek", "Gujarati", "Gurmukhi", "Han", "Hangul", "Hanunoo", "Hatran", "Hebrew",
    "Hiragana", "Imperial_Aramaic", "Inherited", "Inscriptional_Pahlavi", "Inscriptional_Parthian", "Javanese",
    "Kaithi", "Kannada", "Katakana", "Kayah_Li", "Kharoshthi", "Khmer", "Khojki", "Khudawadi", "Lao", "Latin",
    "Lepcha", "Limbu", "Linear_A", "Linear_B", "Lisu", "Lycian", "Lydian", "Mahajani", "Malayalam", "Mandaic",
    "Manichaean", "Meetei_Mayek", "Mende_Kikakui", "Meroitic_Cursive", "Meroitic_Hieroglyphs", "Miao", "Modi",
    "Mongolian", "Mro", "Multani", "Myanmar", "Nabataean", "New_Tai_Lue", "Nko", "Ogham", "Ol_Chiki",
    "Old_Hungarian", "Old_Italic", "Old_North_Arabian", "Old_Permic", "Old_Persian", "Old_South_Arabian",
    "Old_Turkic", "Oriya", "Osmanya", "Pahawh_Hmong", "Palmyrene", "Pau_Cin_Hau", "Phags_Pa", "Phoenician",
    "Psalter_Pahlavi", "Rejang", "Runic", "Samaritan", "Saurashtra", "Sharada", "Shavian", "Siddham",
    "SignWriting", "Sinhala", "Sora_Sompeng", "Sundanese", "Syloti_Nagri", "Syriac", "Tagalog", "Tagbanwa",
    "Tai_Le", "Tai_Tham", "Tai_Viet", "Takri", "Tamil", "Telugu", "Thaana", "Thai", "Tibetan", "Tifinagh",
    "Tirhuta", "Ugaritic", "Vai", "Warang_Citi", "Yi"};

int main() {
    std::map<std::string, int> numbers;
    int n = 0;
    for (const char* name : kScripts)
        numbers[name] = ++n;
    auto scriptNumber = [&](UChar32 c) {
        UVersionInfo age;
        u_charAge(c, age);
        if (age[0] == 0 || age[0] > 8)
            return 0;
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode code = uscript_getScript(c, &error);
        if (U_FAILURE(error))
            return 0;
        const auto found = numbers.find(uscript_getName(code));
        return found == numbers.end() ? 0 : found->second;
    };
    int count = 0;
    UChar32 start = 0;
    int current = scriptNumber(0);
    for (UChar32 c = 1; c <= 0x110000; ++c) {
        const int script = c == 0x110000 ? -1 : scriptNumber(c);
        if (script == current)
            continue;
        if (current != 0) {
            std::printf("    {0x%04X, 0x%04X, %d},\n", static_cast<unsigned>(start), static_cast<unsigned>(c - 1),
                        current);
            ++count;
        }
        start = c;
        current = script;
    }
    std::fprintf(stderr, "%d ranges\n", count);
}
