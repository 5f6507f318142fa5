#pragma once

// The UTF-8 <-> UTF-16 rules shared by F2::UString and the wide-string helpers. They never fail and
// never validate: malformed input is converted by fixed rules, so that the same bytes always give
// the same units whichever of the two entry points converted them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utf8.h>

namespace F2::utf16 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes a sequence takes by its lead byte; any byte that is no lead of a multi-byte form stands alone.
inline std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;
}

// Decodes one code point the way the unchecked decoder does (continuation bytes give their low six
// bits whatever their top bits; a stray byte is a code point of its own value). A sequence cut off
// by the end of the input becomes U+FFFD and consumes the rest, so nothing past `end` is read.
inline char32_t decodeUtf8(const char*& it, const char* end) {
    std::size_t length = utf8SequenceLength(static_cast<unsigned char>(*it));
    if (static_cast<std::size_t>(end - it) < length) {
        it = end;
        return kReplacementCharacter;
    }
    if (length == 1) {
        return static_cast<unsigned char>(*it++);
    }
    return static_cast<char32_t>(utf8::unchecked::next(it));
}

inline std::size_t utf16Length(char32_t cp) {
    return cp > 0xFFFF ? 2 : 1;
}

// No range check: a four-byte form above U+10FFFF still gives a pair by the same formulas.
template <typename Unit, typename Out> inline void putUtf16(char32_t cp, Out&& put) {
    if (cp <= 0xFFFF) {
        put(static_cast<Unit>(cp));
    } else {
        put(static_cast<Unit>((cp >> 10) + 0xD7C0));
        put(static_cast<Unit>((cp & 0x3FF) + 0xDC00));
    }
}

template <typename String> inline void appendUtf8AsUtf16(const char* begin, const char* end, String& out) {
    using Unit = typename String::value_type;
    const char* it = begin;
    while (it != end) {
        putUtf16<Unit>(decodeUtf8(it, end), [&out](Unit unit) { out.push_back(unit); });
    }
}

// A high surrogate always takes the next unit, unchecked; the last unit's "next" is the terminating
// zero. Every other unit, a lone low surrogate too, is one code point. Units are 16 bits wide even
// where the element type is wider.
template <typename Unit> inline std::string utf16ToUtf8(const Unit* units, std::size_t count) {
    // A unit gives at most three bytes and a pair of units four, except a high surrogate that is
    // the last unit: combined with the terminating zero it can give four.
    std::string out(count * 3 + 1, '\0');
    char* const first = out.data();
    char* at = first;
    for (std::size_t i = 0; i < count; ++i) {
        auto cp = static_cast<std::uint32_t>(units[i]) & 0xFFFF;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t trail = i + 1 < count ? static_cast<std::uint32_t>(units[++i]) & 0xFFFF : 0;
            cp = (cp - 0xD800) * 0x400 + trail + 0x10000 - 0xDC00;
        }
        at = utf8::unchecked::append(cp, at);
    }
    out.resize(static_cast<std::size_t>(at - first));
    return out;
}

} // namespace F2::utf16
