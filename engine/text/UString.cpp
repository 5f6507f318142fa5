#include "engine/text/UString.h"

#include "engine/base/Logger.h"
#include "engine/text/StringUtils.h"
#include "engine/text/Utf16Codec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace F2 {

namespace {

using CaseMap = std::unordered_map<char16_t, char16_t>;

struct CaseMaps {
    CaseMap upper; // lower-case unit -> upper-case unit
    CaseMap lower; // upper-case unit -> lower-case unit

    CaseMaps() {
        upper.reserve(700);
        auto range = [this](char32_t first, char32_t last, int delta, int step = 1) {
            for (char32_t unit = first; unit <= last; unit += step) {
                upper.emplace(static_cast<char16_t>(unit), static_cast<char16_t>(unit + delta));
            }
        };
        auto everySecond = [&range](char32_t first, char32_t last, int delta) {
            range(first, last, delta, 2);
        };
        auto one = [this](char16_t from, char16_t to) { upper.emplace(from, to); };

        range(0x0061, 0x007A, -0x20);
        range(0x00E0, 0x00F6, -0x20);
        range(0x00F8, 0x00FE, -0x20);
        one(0x00FF, 0x0178);
        everySecond(0x0101, 0x012F, -1);
        everySecond(0x0133, 0x0137, -1);
        everySecond(0x013A, 0x0148, -1);
        everySecond(0x014B, 0x0177, -1);
        everySecond(0x017A, 0x017E, -1);
        one(0x0131, 0x0049);
        for (char16_t unit : {0x0183, 0x0185, 0x0188, 0x018C, 0x0192, 0x0199, 0x01A1, 0x01A3, 0x01A5, 0x01A8,
                              0x01AD, 0x01B0, 0x01B4, 0x01B6, 0x01B9, 0x01BD, 0x01F5}) {
            one(unit, unit - 1);
        }
        for (char16_t unit : {0x01C6, 0x01C9, 0x01CC, 0x01F3}) {
            one(unit, unit - 2);
        }
        everySecond(0x01CE, 0x01DC, -1);
        everySecond(0x01DF, 0x01EF, -1);
        everySecond(0x01FB, 0x0217, -1);
        const char16_t ipaLower[] = {0x0253, 0x0254, 0x0257, 0x0258, 0x0259, 0x025B, 0x0260, 0x0263, 0x0268,
                                     0x0269, 0x026F, 0x0272, 0x0275, 0x0283, 0x0288, 0x028A, 0x028B, 0x0292};
        const char16_t ipaUpper[] = {0x0181, 0x0186, 0x018A, 0x018E, 0x018F, 0x0190, 0x0193, 0x0194, 0x0197,
                                     0x0196, 0x019C, 0x019D, 0x019F, 0x01A9, 0x01AE, 0x01B1, 0x01B2, 0x01B7};
        for (std::size_t i = 0; i < std::size(ipaLower); ++i) {
            one(ipaLower[i], ipaUpper[i]);
        }
        one(0x03AC, 0x0386);
        range(0x03AD, 0x03AF, -0x25);
        range(0x03B1, 0x03C1, -0x20);
        range(0x03C3, 0x03CB, -0x20);
        one(0x03CC, 0x038C);
        range(0x03CD, 0x03CE, -0x3F);
        everySecond(0x03E3, 0x03EF, -1);
        range(0x0430, 0x044F, -0x20);
        range(0x0451, 0x045C, -0x50);
        range(0x045E, 0x045F, -0x50);
        everySecond(0x0461, 0x0481, -1);
        everySecond(0x0491, 0x04BF, -1);
        for (char16_t unit : {0x04C2, 0x04C4, 0x04C8, 0x04CC}) {
            one(unit, unit - 1);
        }
        everySecond(0x04D1, 0x04EB, -1);
        everySecond(0x04EF, 0x04F5, -1);
        one(0x04F9, 0x04F8);
        range(0x0561, 0x0586, -0x30);
        range(0x10D0, 0x10F5, -0x30);
        everySecond(0x1E01, 0x1E95, -1);
        everySecond(0x1EA1, 0x1EF9, -1);
        for (auto [first, last] : {std::pair{0x1F00, 0x1F07},
                                   {0x1F10, 0x1F15},
                                   {0x1F20, 0x1F27},
                                   {0x1F30, 0x1F37},
                                   {0x1F40, 0x1F45},
                                   {0x1F51, 0x1F51},
                                   {0x1F53, 0x1F53},
                                   {0x1F55, 0x1F55},
                                   {0x1F57, 0x1F57},
                                   {0x1F60, 0x1F67},
                                   {0x1F80, 0x1F87},
                                   {0x1F90, 0x1F97},
                                   {0x1FA0, 0x1FA7},
                                   {0x1FB0, 0x1FB1},
                                   {0x1FD0, 0x1FD1},
                                   {0x1FE0, 0x1FE1}}) {
            range(first, last, 8);
        }
        range(0x24D0, 0x24E9, -0x1A);
        range(0xFF41, 0xFF5A, -0x20);

        // U+0049 is the image of both i and dotless i; the lower-case map takes i.
        lower.reserve(upper.size());
        for (auto [from, to] : upper) {
            if (from != 0x0131) {
                lower.emplace(to, from);
            }
        }
    }
};

const CaseMaps& caseMaps() {
    static const CaseMaps maps;
    return maps;
}

// Built before main so that no caller pays for the first use; caseMaps() still guards the order.
[[maybe_unused]] const CaseMaps& g_caseMapsAtStartUp = caseMaps();

std::atomic<bool> g_turkicCasing{false};

std::size_t clampPosition(int position, std::size_t length, const char* operation) {
    if (position < 0 || static_cast<std::size_t>(position) > length) {
        getLogger().error("UString::{}: position {} outside 0..{}", operation, position, length);
        return position < 0 ? 0 : length;
    }
    return static_cast<std::size_t>(position);
}

std::size_t toCount(int count) {
    return count < 0 ? std::u16string::npos : static_cast<std::size_t>(count);
}

bool isTrimmed(char16_t unit) {
    return unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u' ';
}

} // namespace

UString::UString(std::u16string units)
    : m_units(std::move(units)) {}

UString::UString(UString&& other) noexcept
    : m_units(std::move(other.m_units)) {
    other.m_units.clear();
}

UString& UString::operator=(UString&& other) noexcept {
    if (this != &other) {
        m_units = std::move(other.m_units);
        other.m_units.clear();
    }
    return *this;
}

UString::UString(int count, char16_t unit)
    : m_units(static_cast<std::size_t>(std::max(count, 0)), unit) {}

UString::UString(const char16_t* first, const char16_t* last)
    : m_units(first, last) {}

UString UString::fromUtf8(const std::string& text) {
    UString result;
    result.assignUtf8(text);
    return result;
}

UString UString::fromCString(const char* text) {
    UString result;
    result.assignCString(text);
    return result;
}

UString UString::fromUtf32(const std::u32string& text) {
    std::size_t count = 0;
    for (char32_t cp : text) {
        count += cp >= 0x10000 && cp <= 0x10FFFF ? 2 : 1;
    }
    std::u16string units;
    units.reserve(count);
    for (char32_t cp : text) {
        if (cp > 0x10FFFF) {
            units.push_back(u'?');
        } else {
            utf16::putUtf16<char16_t>(cp, [&units](char16_t unit) { units.push_back(unit); });
        }
    }
    return UString(std::move(units));
}

UString UString::fromEscapedUtf8(std::string text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    auto isEscape = [end](const char* it) { return it[0] == '\\' && end - it >= 6 && it[1] == 'u'; };

    std::size_t count = 0;
    for (const char* it = begin; it != end;) {
        if (isEscape(it)) {
            ++count;
            it += 6;
        } else {
            count += utf16::utf16Length(utf16::decodeUtf8(it, end));
        }
    }

    std::u16string units(count, u'\0');
    std::size_t at = 0;
    for (const char* it = begin; it != end;) {
        if (isEscape(it)) {
            units[at++] = static_cast<char16_t>(hexToInt(std::string(it + 2, 4)));
            it += 6;
        } else {
            utf16::putUtf16<char16_t>(utf16::decodeUtf8(it, end), [&](char16_t unit) { units[at++] = unit; });
        }
    }
    return UString(std::move(units));
}

UString UString::number(std::int32_t value) {
    auto magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        magnitude = 0u - magnitude;
    }
    char digits[12];
    char* at = std::end(digits);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--at = '-';
    }
    return UString(std::u16string(at, std::end(digits)));
}

void UString::assignUtf8(const std::string& text) {
    m_units.clear();
    m_units.reserve(text.size());
    utf16::appendUtf8AsUtf16(text.data(), text.data() + text.size(), m_units);
}

void UString::assignCString(const char* text) {
    m_units.clear();
    if (text != nullptr) {
        utf16::appendUtf8AsUtf16(text, text + std::strlen(text), m_units);
    }
}

std::string UString::toUtf8() const {
    return utf16::utf16ToUtf8(m_units.data(), m_units.size());
}

std::string toUtf8(const UString& text) {
    return text.toUtf8();
}

std::u32string UString::toUtf32() const {
    if (m_units.empty()) {
        return {};
    }
    auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    const std::size_t n = m_units.size();

    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i, ++count) {
        if (isHigh(m_units[i]) && i + 1 < n && isLow(m_units[i + 1])) {
            ++i;
        }
    }

    std::u32string result(count, U'?');
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i, ++at) {
        char16_t unit = m_units[i];
        if (isHigh(unit) && i + 1 < n && isLow(m_units[i + 1])) {
            result[at] = ((static_cast<char32_t>(unit) - 0xD800) << 10) + (m_units[i + 1] - 0xDC00) + 0x10000;
            ++i;
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            result[at] = unit;
        }
    }
    return result;
}

int UString::toInt() const {
    return stringToInt(toUtf8().c_str());
}

bool UString::equalsUtf8(const std::string& text) const {
    return toUtf8() == text;
}

bool UString::equalsCString(const char* text) const {
    return text != nullptr && toUtf8() == text;
}

bool UString::startsWith(const UString& prefix) const {
    return m_units.size() >= prefix.m_units.size() &&
           std::equal(prefix.m_units.begin(), prefix.m_units.end(), m_units.begin());
}

bool UString::contains(const UString& pattern) const {
    return indexOf(pattern, 0) != npos;
}

int UString::indexOf(const UString& pattern, int start) const {
    auto found = m_units.find(pattern.m_units, static_cast<std::size_t>(std::max(start, 0)));
    return found == std::u16string::npos ? npos : static_cast<int>(found);
}

int UString::indexOf(char16_t unit, int start) const {
    auto found = m_units.find(unit, static_cast<std::size_t>(std::max(start, 0)));
    return found == std::u16string::npos ? npos : static_cast<int>(found);
}

int UString::lastIndexOf(char16_t unit) const {
    auto found = m_units.rfind(unit);
    return found == std::u16string::npos ? npos : static_cast<int>(found);
}

UString& UString::operator+=(const UString& other) {
    m_units += other.m_units;
    return *this;
}

void UString::append(char16_t unit) {
    m_units.push_back(unit);
}

void UString::insert(int position, const UString& other) {
    m_units.insert(clampPosition(position, m_units.size(), "insert"), other.m_units);
}

void UString::erase(int position, int count) {
    m_units.erase(clampPosition(position, m_units.size(), "erase"), toCount(count));
}

void UString::clear() {
    m_units.clear();
}

void UString::resize(int length) {
    m_units.resize(static_cast<std::size_t>(std::max(length, 0)), u'\0');
}

void UString::replaceChar(char16_t from, char16_t to) {
    std::replace(m_units.begin(), m_units.end(), from, to);
}

UString operator+(const UString& a, const UString& b) {
    return UString(a.m_units + b.m_units);
}

UString UString::substr(int position, int count) const {
    return UString(m_units.substr(clampPosition(position, m_units.size(), "substr"), toCount(count)));
}

UString UString::left(int count) const {
    return UString(m_units.substr(0, static_cast<std::size_t>(std::max(count, 0))));
}

UString UString::mid(int position) const {
    return UString(m_units.substr(clampPosition(position, m_units.size(), "mid")));
}

UString UString::wrapped(const UString& prefix, const UString& suffix) const {
    std::u16string result;
    result.reserve(prefix.m_units.size() + m_units.size() + suffix.m_units.size());
    result += prefix.m_units;
    result += m_units;
    result += suffix.m_units;
    return UString(std::move(result));
}

UString UString::trimmed() const {
    auto first = std::find_if_not(m_units.begin(), m_units.end(), isTrimmed);
    auto last = std::find_if_not(m_units.rbegin(), std::make_reverse_iterator(first), isTrimmed).base();
    return UString(std::u16string(first, last));
}

UString UString::replaceAll(const UString& pattern, const UString& replacement) const {
    const std::u16string& what = pattern.m_units;
    const std::u16string& with = replacement.m_units;
    std::u16string result = m_units;
    if (what.empty()) {
        return UString(std::move(result));
    }
    // Restarting from the beginning would never end when the replacement holds the pattern: then
    // replaced text is not searched again. Otherwise the restarts end by themselves when the
    // replacement is not longer than the pattern: a shorter one shortens the text each time, and one
    // of equal length changes the text at the same place in the same direction, so the text moves
    // strictly one way in lexicographic order and can never come back. A longer replacement can
    // form new occurrences forever (ab -> bbaa), so its restarts stop once the text has grown past
    // what replacing every original unit would give.
    const bool rescan = with.find(what) == std::u16string::npos;
    const std::size_t rescanLimit =
        with.size() <= what.size() ? std::u16string::npos : (m_units.size() + 1) * with.size();
    std::size_t from = 0;
    for (std::size_t at = result.find(what); at != std::u16string::npos; at = result.find(what, from)) {
        result.replace(at, what.size(), with);
        if (rescan && result.size() <= rescanLimit) {
            // The text before `at` held no occurrence, so a new one must overlap the replacement:
            // resuming here is the same as restarting from position 0.
            from = at >= what.size() - 1 ? at - (what.size() - 1) : 0;
        } else {
            from = at + with.size();
        }
    }
    return UString(std::move(result));
}

std::vector<UString> UString::split(const UString& separator) const {
    std::vector<UString> pieces;
    if (separator.m_units.empty()) {
        if (!m_units.empty()) {
            pieces.push_back(*this);
        }
        return pieces;
    }
    std::size_t start = 0;
    for (auto at = m_units.find(separator.m_units); at != std::u16string::npos;
         at = m_units.find(separator.m_units, start)) {
        pieces.push_back(UString(m_units.substr(start, at - start)));
        start = at + separator.m_units.size();
    }
    if (start < m_units.size()) {
        pieces.push_back(UString(m_units.substr(start)));
    }
    return pieces;
}

namespace {

// Maps every unit through the table; with Turkic casing on, the two dotted/dotless I pairs come first.
std::u16string mapCase(std::u16string units, const CaseMap& map, std::pair<char16_t, char16_t> turkicFirst,
                       std::pair<char16_t, char16_t> turkicSecond) {
    const bool turkic = g_turkicCasing.load(std::memory_order_relaxed);
    for (char16_t& unit : units) {
        if (turkic && unit == turkicFirst.first) {
            unit = turkicFirst.second;
        } else if (turkic && unit == turkicSecond.first) {
            unit = turkicSecond.second;
        } else if (auto found = map.find(unit); found != map.end()) {
            unit = found->second;
        }
    }
    return units;
}

} // namespace

UString UString::toUpper() const {
    // Turkic: dotless i to I, i to dotted I.
    return UString(mapCase(m_units, caseMaps().upper, {0x0131, 0x0049}, {0x0069, 0x0130}));
}

UString UString::toLower() const {
    // Turkic: I to dotless i, dotted I to i.
    return UString(mapCase(m_units, caseMaps().lower, {0x0049, 0x0131}, {0x0130, 0x0069}));
}

void UString::setCaseLanguage(const std::string& languageCode) {
    g_turkicCasing.store(languageCode == "tr" || languageCode == "az", std::memory_order_relaxed);
}

bool UString::turkicCasing() {
    return g_turkicCasing.load(std::memory_order_relaxed);
}

} // namespace F2
