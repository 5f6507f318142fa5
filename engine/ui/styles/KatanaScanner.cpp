#include "engine/ui/styles/KatanaScanner.h"

#include "engine/ui/markup/MonotonicArena.h"

#include <charconv>
#include <cstring>

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(unsigned char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || isDigit(c) || c == '-';
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct Keyword {
    const char* word;
    KatanaTokenType type;
};

constexpr Keyword atKeywords[] = {
    {"import", KATANA_CSS_IMPORT_SYM},
    {"page", KATANA_CSS_PAGE_SYM},
    {"media", KATANA_CSS_MEDIA_SYM},
    {"supports", KATANA_CSS_SUPPORTS_SYM},
    {"font-face", KATANA_CSS_FONT_FACE_SYM},
    {"charset", KATANA_CSS_CHARSET_SYM},
    {"namespace", KATANA_CSS_NAMESPACE_SYM},
    {"keyframes", KATANA_CSS_KEYFRAMES_SYM},
    {"-webkit-keyframes", KATANA_CSS_KEYFRAMES_SYM},
    {"-internal-rule", KATANA_INTERNAL_RULE_SYM},
    {"-internal-decls", KATANA_INTERNAL_DECLS_SYM},
    {"-internal-value", KATANA_INTERNAL_VALUE_SYM},
    {"-internal-selector", KATANA_INTERNAL_SELECTOR_SYM},
    {"-internal-media-list", KATANA_INTERNAL_MEDIALIST_SYM},
    {"-internal-keyframe-rule", KATANA_INTERNAL_KEYFRAME_RULE_SYM},
    {"-internal-keyframe-key-list", KATANA_INTERNAL_KEYFRAME_KEY_LIST_SYM},
    {"-internal-supports-condition", KATANA_INTERNAL_SUPPORTS_CONDITION_SYM},
};

constexpr Keyword units[] = {
    {"rem", KATANA_CSS_REMS},   {"ch", KATANA_CSS_CHS},     {"__qem", KATANA_CSS_QEMS},
    {"em", KATANA_CSS_EMS},     {"ex", KATANA_CSS_EXS},     {"px", KATANA_CSS_PXS},
    {"cm", KATANA_CSS_CMS},     {"mm", KATANA_CSS_MMS},     {"in", KATANA_CSS_INS},
    {"pt", KATANA_CSS_PTS},     {"pc", KATANA_CSS_PCS},     {"deg", KATANA_CSS_DEGS},
    {"rad", KATANA_CSS_RADS},   {"grad", KATANA_CSS_GRADS}, {"turn", KATANA_CSS_TURNS},
    {"ms", KATANA_CSS_MSECS},   {"s", KATANA_CSS_SECS},     {"hz", KATANA_CSS_HERTZ},
    {"khz", KATANA_CSS_KHERTZ}, {"vw", KATANA_CSS_VW},      {"vh", KATANA_CSS_VH},
    {"vmin", KATANA_CSS_VMIN},  {"vmax", KATANA_CSS_VMAX},  {"dppx", KATANA_CSS_DPPX},
    {"dpi", KATANA_CSS_DPI},    {"dpcm", KATANA_CSS_DPCM},  {"fr", KATANA_CSS_FR},
};

constexpr Keyword functions[] = {
    {"any(", KATANA_CSS_ANYFUNCTION},
    {"cue(", KATANA_CSS_CUEFUNCTION},
    {"not(", KATANA_CSS_NOTFUNCTION},
    {"calc(", KATANA_CSS_CALCFUNCTION},
    {"-webkit-calc(", KATANA_CSS_CALCFUNCTION},
    {"min(", KATANA_CSS_MINFUNCTION},
    {"max(", KATANA_CSS_MAXFUNCTION},
    {"host(", KATANA_CSS_HOSTFUNCTION},
    {"host-context(", KATANA_CSS_HOSTCONTEXTFUNCTION},
};

} // namespace

bool katana_equals_no_case(const char* text, std::size_t length, const char* word) {
    if (std::strlen(word) != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (lower(text[i]) != word[i])
            return false;
    }
    return true;
}

std::string katana_lowered(const char* text, std::size_t length) {
    std::string result(text, length);
    for (char& c : result)
        c = lower(c);
    return result;
}

double katana_read_number(const char* bytes, std::size_t length, bool* ok) {
    if (length == 0) {
        if (ok)
            *ok = false;
        return 0;
    }
    char buffer[64];
    const std::size_t copied = length < sizeof(buffer) - 1 ? length : sizeof(buffer) - 1;
    for (std::size_t i = 0; i < copied; ++i)
        buffer[i] = bytes[i] == 0x7f ? '?' : bytes[i];
    buffer[copied] = '\0';
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + copied, value);
    if (ok)
        *ok = result.ec == std::errc() && result.ptr == buffer + length;
    return result.ec == std::errc() ? value : 0;
}

char* katana_scan_bytes(F2::MonotonicArena& arena, const char* bytes, std::size_t length) {
    auto* buffer = static_cast<char*>(arena.allocate(length + 2));
    if (length)
        std::memcpy(buffer, bytes, length);
    buffer[length] = '\0';
    buffer[length + 1] = '\0';
    return buffer;
}

KatanaScanner::KatanaScanner(F2::MonotonicArena& arena, const char* bytes, std::size_t length)
    : m_bytes(katana_scan_bytes(arena, bytes, length))
    , m_length(length) {}

void KatanaScanner::advance(std::size_t length) {
    for (std::size_t i = 0; i < length && m_position < m_length; ++i, ++m_position) {
        if (m_bytes[m_position] == '\n') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
    }
}

KatanaToken KatanaScanner::makeWithValue(KatanaTokenType type, std::size_t length, std::size_t valueStart,
                                         std::size_t valueLength) {
    KatanaToken token;
    token.type = type;
    token.text = m_bytes + valueStart;
    token.length = valueLength;
    token.line = m_line;
    token.firstColumn = m_column;
    advance(length);
    token.lastColumn = m_column - 1;
    if (type == '{' || type == ';')
        m_state = State::Initial;
    return token;
}

KatanaToken KatanaScanner::make(KatanaTokenType type, std::size_t length) {
    return makeWithValue(type, length, m_position, length);
}

bool KatanaScanner::matchesNoCase(std::size_t at, const char* word) const {
    const std::size_t length = std::strlen(word);
    return at + length <= m_length && katana_equals_no_case(m_bytes + at, length, word);
}

// A backslash and up to six hex digits (and one blank after them), or a backslash and any other byte but a
// line break.
std::size_t KatanaScanner::escapeLength(std::size_t at) const {
    if (at + 1 >= m_length || m_bytes[at] != '\\')
        return 0;
    const unsigned char next = m_bytes[at + 1];
    if (next == '\n' || next == '\r' || next == '\f')
        return 0;
    if (!isHexDigit(next))
        return 2;
    std::size_t end = at + 1;
    while (end < m_length && end - at <= 6 && isHexDigit(m_bytes[end]))
        ++end;
    if (end + 1 < m_length && m_bytes[end] == '\r' && m_bytes[end + 1] == '\n')
        end += 2;
    else if (end < m_length && isSpace(m_bytes[end]))
        ++end;
    return end - at;
}

bool KatanaScanner::startsName(std::size_t at) const {
    return at < m_length && (isNameStart(m_bytes[at]) || escapeLength(at) > 0);
}

std::size_t KatanaScanner::nameLength(std::size_t at) const {
    std::size_t end = at;
    while (end < m_length) {
        if (isNameChar(m_bytes[end])) {
            ++end;
        } else if (std::size_t escape = escapeLength(end)) {
            end += escape;
        } else {
            break;
        }
    }
    return end - at;
}

std::size_t KatanaScanner::identLength(std::size_t at) const {
    std::size_t start = at;
    if (start < m_length && m_bytes[start] == '-')
        ++start;
    if (!startsName(start))
        return 0;
    return start - at + nameLength(start);
}

// An a·n+b expression: an optional sign and digits, n, then optionally a sign and digits. It must not run on
// into a name ("+nav" is no expression).
std::size_t KatanaScanner::nthLength(std::size_t at) const {
    std::size_t end = at;
    if (end < m_length && (m_bytes[end] == '+' || m_bytes[end] == '-'))
        ++end;
    while (end < m_length && isDigit(m_bytes[end]))
        ++end;
    if (end >= m_length || lower(m_bytes[end]) != 'n')
        return 0;
    ++end;
    if (end + 1 < m_length && (m_bytes[end] == '+' || m_bytes[end] == '-') && isDigit(m_bytes[end + 1])) {
        end += 2;
        while (end < m_length && isDigit(m_bytes[end]))
            ++end;
    }
    if (end < m_length && (isNameChar(m_bytes[end]) || m_bytes[end] == '\\'))
        return 0;
    return end - at;
}

std::size_t KatanaScanner::unicodeRangeLength(std::size_t at) const {
    if (at + 2 >= m_length || lower(m_bytes[at]) != 'u' || m_bytes[at + 1] != '+')
        return 0;
    std::size_t end = at + 2;
    while (end < m_length && end - at - 2 < 6 && (isHexDigit(m_bytes[end]) || m_bytes[end] == '?'))
        ++end;
    if (end == at + 2)
        return 0;
    if (end + 1 < m_length && m_bytes[end] == '-' && isHexDigit(m_bytes[end + 1])) {
        const std::size_t rangeStart = ++end;
        while (end < m_length && end - rangeStart < 6 && isHexDigit(m_bytes[end]))
            ++end;
    }
    return end - at;
}

KatanaToken KatanaScanner::next() {
    while (m_position < m_length) {
        const unsigned char c = m_bytes[m_position];
        // A NUL byte would read as the end of the tokens.
        if (c == 0)
            return make(KATANA_CSS_INVALID, 1);
        if (c == '/' && m_position + 1 < m_length && m_bytes[m_position + 1] == '*') {
            const char* close = nullptr;
            for (std::size_t i = m_position + 2; i + 1 < m_length; ++i) {
                if (m_bytes[i] == '*' && m_bytes[i + 1] == '/') {
                    close = m_bytes + i;
                    break;
                }
            }
            if (!close) {
                m_unterminated = true;
                advance(m_length - m_position);
                break;
            }
            advance(static_cast<std::size_t>(close - (m_bytes + m_position)) + 2);
            continue;
        }
        if (isSpace(c)) {
            std::size_t end = m_position;
            while (end < m_length && isSpace(m_bytes[end]))
                ++end;
            return make(KATANA_CSS_WHITESPACE, end - m_position);
        }
        if (matchesNoCase(m_position, "<!--"))
            return make(KATANA_CSS_SGML_CD, 4);
        if (matchesNoCase(m_position, "-->"))
            return make(KATANA_CSS_SGML_CD, 3);
        if (m_position + 1 < m_length && m_bytes[m_position + 1] == '=') {
            switch (c) {
            case '~':
                return make(KATANA_CSS_INCLUDES, 2);
            case '|':
                return make(KATANA_CSS_DASHMATCH, 2);
            case '^':
                return make(KATANA_CSS_BEGINSWITH, 2);
            case '$':
                return make(KATANA_CSS_ENDSWITH, 2);
            case '*':
                return make(KATANA_CSS_CONTAINS, 2);
            default:
                break;
            }
        }
        if (c == '"' || c == '\'')
            return scanString();
        if (c == '#')
            return scanHash();
        if (c == '@')
            return scanAtKeyword();
        if (c == '!') {
            std::size_t end = m_position + 1;
            while (end < m_length && isSpace(m_bytes[end]))
                ++end;
            if (matchesNoCase(end, "important"))
                return make(KATANA_CSS_IMPORTANT_SYM, end + 9 - m_position);
            return make(static_cast<KatanaTokenType>(c), 1);
        }
        if (isDigit(c) || (c == '.' && m_position + 1 < m_length && isDigit(m_bytes[m_position + 1])))
            return scanNumber();
        if (c == '+') {
            if (std::size_t nth = nthLength(m_position))
                return make(KATANA_CSS_NTH, nth);
            return make(static_cast<KatanaTokenType>(c), 1);
        }
        if (std::size_t range = unicodeRangeLength(m_position); range > identLength(m_position))
            return make(KATANA_CSS_UNICODERANGE, range);
        if (identLength(m_position) || nthLength(m_position))
            return scanIdentLike();
        return make(static_cast<KatanaTokenType>(c), 1);
    }
    KatanaToken end;
    end.line = m_line;
    end.firstColumn = end.lastColumn = m_column;
    return end;
}

KatanaToken KatanaScanner::scanNumber() {
    std::size_t end = m_position;
    while (end < m_length && isDigit(m_bytes[end]))
        ++end;
    bool fraction = false;
    if (end + 1 < m_length && m_bytes[end] == '.' && isDigit(m_bytes[end + 1])) {
        fraction = true;
        ++end;
        while (end < m_length && isDigit(m_bytes[end]))
            ++end;
    }
    const std::size_t numberLength = end - m_position;
    const double number = katana_read_number(m_bytes + m_position, numberLength, nullptr);
    KatanaTokenType type = fraction ? KATANA_CSS_FLOATTOKEN : KATANA_CSS_INTEGER;
    std::size_t length = numberLength;
    if (end < m_length && m_bytes[end] == '%') {
        type = KATANA_CSS_PERCENTAGE;
        length += 1;
    } else if (std::size_t unit = identLength(end)) {
        type = KATANA_CSS_DIMEN;
        for (const Keyword& candidate : units) {
            if (katana_equals_no_case(m_bytes + end, unit, candidate.word)) {
                type = candidate.type;
                break;
            }
        }
        length += unit;
    }
    // "2n+1" is an a·n+b expression; "2n" alone stays a dimension.
    if (!fraction) {
        if (std::size_t nth = nthLength(m_position); nth > length)
            return make(KATANA_CSS_NTH, nth);
    }
    KatanaToken token = make(type, length);
    token.number = number;
    return token;
}

KatanaToken KatanaScanner::scanIdentLike() {
    const std::size_t ident = identLength(m_position);
    // "n+3" and "-n+3" are a·n+b expressions; "n" alone and "n-1" are identifiers.
    if (std::size_t nth = nthLength(m_position); nth > ident)
        return make(KATANA_CSS_NTH, nth);
    const std::size_t end = m_position + ident;
    if (end < m_length && m_bytes[end] == '(') {
        if (katana_equals_no_case(m_bytes + m_position, ident, "url")) {
            // url( blanks, a string or plain characters, blanks, ).
            std::size_t at = end + 1;
            while (at < m_length && isSpace(m_bytes[at]))
                ++at;
            std::size_t valueStart = at;
            std::size_t valueEnd = at;
            bool valid = true;
            if (at < m_length && (m_bytes[at] == '"' || m_bytes[at] == '\'')) {
                const char quote = m_bytes[at];
                std::size_t close = at + 1;
                while (close < m_length && m_bytes[close] != quote && m_bytes[close] != '\n') {
                    close += m_bytes[close] == '\\' && close + 1 < m_length ? 2 : 1;
                }
                valid = close < m_length && m_bytes[close] == quote;
                valueStart = at + 1;
                valueEnd = close;
                at = close + 1;
            } else {
                while (at < m_length) {
                    const unsigned char u = m_bytes[at];
                    if (u == '\\' && escapeLength(at)) {
                        at += escapeLength(at);
                    } else if (u > ' ' && u != '(' && u != ')' && u != '"' && u != '\'' && u != '\\' &&
                               u != 0x7f) {
                        ++at;
                    } else {
                        break;
                    }
                }
                valueEnd = at;
            }
            while (valid && at < m_length && isSpace(m_bytes[at]))
                ++at;
            if (valid && at < m_length && m_bytes[at] == ')')
                return makeWithValue(KATANA_CSS_URI, at + 1 - m_position, valueStart, valueEnd - valueStart);
        }
        KatanaTokenType type = KATANA_CSS_FUNCTION;
        for (const Keyword& candidate : functions) {
            if (katana_equals_no_case(m_bytes + m_position, ident + 1, candidate.word)) {
                type = candidate.type;
                break;
            }
        }
        return make(type, ident + 1);
    }
    if (m_state == State::MediaQuery) {
        const char* text = m_bytes + m_position;
        if (katana_equals_no_case(text, ident, "and"))
            return make(KATANA_CSS_MEDIA_AND, ident);
        if (katana_equals_no_case(text, ident, "not"))
            return make(KATANA_CSS_MEDIA_NOT, ident);
        if (katana_equals_no_case(text, ident, "only"))
            return make(KATANA_CSS_MEDIA_ONLY, ident);
        if (katana_equals_no_case(text, ident, "or"))
            return make(KATANA_CSS_MEDIA_OR, ident);
    } else if (m_state == State::Supports) {
        const char* text = m_bytes + m_position;
        if (katana_equals_no_case(text, ident, "and"))
            return make(KATANA_CSS_SUPPORTS_AND, ident);
        if (katana_equals_no_case(text, ident, "not"))
            return make(KATANA_CSS_SUPPORTS_NOT, ident);
        if (katana_equals_no_case(text, ident, "or"))
            return make(KATANA_CSS_SUPPORTS_OR, ident);
    }
    return make(KATANA_CSS_IDENT, ident);
}

KatanaToken KatanaScanner::scanHash() {
    const std::size_t name = nameLength(m_position + 1);
    if (name == 0)
        return make(static_cast<KatanaTokenType>('#'), 1);
    const char* text = m_bytes + m_position + 1;
    std::size_t hexRun = 0;
    while (hexRun < name && isHexDigit(text[hexRun]))
        ++hexRun;
    if (hexRun == name || isDigit(text[0]))
        return makeWithValue(KATANA_CSS_HEX, hexRun + 1, m_position + 1, hexRun);
    return makeWithValue(KATANA_CSS_IDSEL, name + 1, m_position + 1, name);
}

KatanaToken KatanaScanner::scanAtKeyword() {
    const std::size_t ident = identLength(m_position + 1);
    if (ident == 0)
        return make(static_cast<KatanaTokenType>('@'), 1);
    KatanaTokenType type = KATANA_CSS_ATKEYWORD;
    for (const Keyword& candidate : atKeywords) {
        if (katana_equals_no_case(m_bytes + m_position + 1, ident, candidate.word)) {
            type = candidate.type;
            break;
        }
    }
    KatanaToken token = make(type, ident + 1);
    if (type == KATANA_CSS_IMPORT_SYM || type == KATANA_CSS_MEDIA_SYM ||
        type == KATANA_INTERNAL_MEDIALIST_SYM)
        m_state = State::MediaQuery;
    else if (type == KATANA_CSS_SUPPORTS_SYM)
        m_state = State::Supports;
    return token;
}

// A string runs to its closing quote; a line break inside it (not escaped) or the end of the text makes it
// invalid, up to that point.
KatanaToken KatanaScanner::scanString() {
    const char quote = m_bytes[m_position];
    std::size_t end = m_position + 1;
    while (end < m_length) {
        const char c = m_bytes[end];
        if (c == quote)
            return makeWithValue(KATANA_CSS_STRING, end + 1 - m_position, m_position + 1,
                                 end - m_position - 1);
        if (c == '\n' || c == '\r' || c == '\f')
            return make(KATANA_CSS_INVALID, end - m_position);
        if (c == '\\' && end + 1 < m_length) {
            end += m_bytes[end + 1] == '\r' && end + 2 < m_length && m_bytes[end + 2] == '\n' ? 3 : 2;
            continue;
        }
        ++end;
    }
    m_unterminated = true;
    return make(KATANA_CSS_INVALID, m_length - m_position);
}
