#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace F2 {
class MonotonicArena;
}

// Token kinds of the CSS scanner. Single characters (":", "{", "+" and any other) are their own byte value.
enum KatanaTokenType : std::int32_t {
    KATANA_CSS_END = 0,
    KATANA_CSS_SGML_CD = 258,
    KATANA_CSS_WHITESPACE,
    KATANA_CSS_INCLUDES,
    KATANA_CSS_DASHMATCH,
    KATANA_CSS_BEGINSWITH,
    KATANA_CSS_ENDSWITH,
    KATANA_CSS_CONTAINS,
    KATANA_CSS_STRING,
    KATANA_CSS_IDENT,
    KATANA_CSS_NTH,
    KATANA_CSS_HEX,
    KATANA_CSS_IDSEL,
    KATANA_CSS_IMPORT_SYM,
    KATANA_CSS_PAGE_SYM,
    KATANA_CSS_MEDIA_SYM,
    KATANA_CSS_SUPPORTS_SYM,
    KATANA_CSS_FONT_FACE_SYM,
    KATANA_CSS_CHARSET_SYM,
    KATANA_CSS_NAMESPACE_SYM,
    KATANA_CSS_KEYFRAMES_SYM,
    KATANA_INTERNAL_DECLS_SYM,
    KATANA_INTERNAL_MEDIALIST_SYM,
    KATANA_INTERNAL_RULE_SYM,
    KATANA_INTERNAL_SELECTOR_SYM,
    KATANA_INTERNAL_VALUE_SYM,
    KATANA_INTERNAL_KEYFRAME_RULE_SYM,
    KATANA_INTERNAL_KEYFRAME_KEY_LIST_SYM,
    KATANA_INTERNAL_SUPPORTS_CONDITION_SYM,
    KATANA_CSS_ATKEYWORD,
    KATANA_CSS_IMPORTANT_SYM,
    KATANA_CSS_MEDIA_NOT,
    KATANA_CSS_MEDIA_ONLY,
    KATANA_CSS_MEDIA_AND,
    KATANA_CSS_MEDIA_OR,
    KATANA_CSS_SUPPORTS_NOT,
    KATANA_CSS_SUPPORTS_AND,
    KATANA_CSS_SUPPORTS_OR,
    KATANA_CSS_REMS,
    KATANA_CSS_CHS,
    KATANA_CSS_QEMS,
    KATANA_CSS_EMS,
    KATANA_CSS_EXS,
    KATANA_CSS_PXS,
    KATANA_CSS_CMS,
    KATANA_CSS_MMS,
    KATANA_CSS_INS,
    KATANA_CSS_PTS,
    KATANA_CSS_PCS,
    KATANA_CSS_DEGS,
    KATANA_CSS_RADS,
    KATANA_CSS_GRADS,
    KATANA_CSS_TURNS,
    KATANA_CSS_MSECS,
    KATANA_CSS_SECS,
    KATANA_CSS_HERTZ,
    KATANA_CSS_KHERTZ,
    KATANA_CSS_VW,
    KATANA_CSS_VH,
    KATANA_CSS_VMIN,
    KATANA_CSS_VMAX,
    KATANA_CSS_DPPX,
    KATANA_CSS_DPI,
    KATANA_CSS_DPCM,
    KATANA_CSS_FR,
    KATANA_CSS_DIMEN,
    KATANA_CSS_INVALIDDIMEN,
    KATANA_CSS_PERCENTAGE,
    KATANA_CSS_FLOATTOKEN,
    KATANA_CSS_INTEGER,
    KATANA_CSS_URI,
    KATANA_CSS_FUNCTION,
    KATANA_CSS_ANYFUNCTION,
    KATANA_CSS_CUEFUNCTION,
    KATANA_CSS_NOTFUNCTION,
    KATANA_CSS_CALCFUNCTION,
    KATANA_CSS_MINFUNCTION,
    KATANA_CSS_MAXFUNCTION,
    KATANA_CSS_HOSTFUNCTION,
    KATANA_CSS_HOSTCONTEXTFUNCTION,
    KATANA_CSS_UNICODERANGE,
    // A string cut by a line break or the end of the text.
    KATANA_CSS_INVALID,
};

// A token: its kind, its value text (strings without quotes, hash tokens without "#", URIs without
// "url(", blanks and quotes) and, for numbers, the number read from the text before the unit.
struct KatanaToken {
    KatanaTokenType type = KATANA_CSS_END;
    const char* text = nullptr;
    std::size_t length = 0;
    double number = 0;
    std::int32_t line = 1;
    std::int32_t firstColumn = 1;
    std::int32_t lastColumn = 1;
};

// The number before a unit: the bytes with 0x7F read as "?", as strtod would read them in the "C" locale;
// ok says whether the whole text was read. An empty text gives 0 and not ok.
double katana_read_number(const char* bytes, std::size_t length, bool* ok);

// Scans CSS text into tokens. Comments give nothing; after "@import", "@media" and the media-list prefix
// the words not, only, and and or are keywords until "{" or ";", and after "@supports" not, and and or.
// Case does not matter for at-keywords, units and keywords.
class KatanaScanner {
public:
    // The bytes are copied into a buffer ending in two NUL bytes (katana_scan_bytes).
    KatanaScanner(F2::MonotonicArena& arena, const char* bytes, std::size_t length);

    KatanaToken next();
    // The text ended inside a comment, a string or a URL.
    bool sawUnterminated() const { return m_unterminated; }

private:
    enum class State { Initial, MediaQuery, Supports };

    KatanaToken make(KatanaTokenType type, std::size_t length);
    KatanaToken makeWithValue(KatanaTokenType type, std::size_t length, std::size_t valueStart,
                              std::size_t valueLength);
    KatanaToken scanNumber();
    KatanaToken scanIdentLike();
    KatanaToken scanHash();
    KatanaToken scanAtKeyword();
    KatanaToken scanString();
    std::size_t nameLength(std::size_t at) const;
    std::size_t identLength(std::size_t at) const;
    std::size_t nthLength(std::size_t at) const;
    std::size_t unicodeRangeLength(std::size_t at) const;
    std::size_t escapeLength(std::size_t at) const;
    bool startsName(std::size_t at) const;
    bool matchesNoCase(std::size_t at, const char* word) const;
    void advance(std::size_t length);

    const char* m_bytes;
    std::size_t m_length;
    std::size_t m_position = 0;
    std::int32_t m_line = 1;
    std::int32_t m_column = 1;
    State m_state = State::Initial;
    bool m_unterminated = false;
};

// ASCII case-insensitive comparison of a text with a lower-case word.
bool katana_equals_no_case(const char* text, std::size_t length, const char* word);
// The text with its ASCII letters in lower case.
std::string katana_lowered(const char* text, std::size_t length);

// The scanner's buffer: a copy of the bytes followed by two NUL bytes.
char* katana_scan_bytes(F2::MonotonicArena& arena, const char* bytes, std::size_t length);
