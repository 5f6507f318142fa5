#include "engine/ui/controls/TextInputMask.h"

#include "engine/text/UString.h"

namespace F2 {

namespace {

bool isPlaceholder(char32_t c) {
    switch (c) {
    case U'#':
    case U'9':
    case U'&':
    case U'C':
    case U'?':
    case U'A':
    case U'a':
    case U'L':
        return true;
    default:
        return false;
    }
}

bool placeholderAccepts(char32_t placeholder, char32_t c) {
    const bool digit = c >= U'0' && c <= U'9';
    switch (placeholder) {
    case U'#':
    case U'9':
        return digit;
    case U'&':
    case U'C':
        return c >= 32 && c <= 255 && c != 127;
    case U'?':
        return !digit;
    case U'L':
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    default:
        return true;
    }
}

// One character case-mapped on its own: a mapping to several characters (as of "ß") keeps the character, so
// that the positions of the text and of its mapped form stay in step.
char32_t caseMapped(char32_t c, bool upper) {
    const UString one = UString::fromUtf32(std::u32string(1, c));
    const std::u32string mapped = (upper ? one.toUpper() : one.toLower()).toUtf32();
    return mapped.size() == 1 ? mapped[0] : c;
}

} // namespace

TextInputMask::TextInputMask(std::string pattern) {
    *this = std::move(pattern);
}

// The pattern is UTF-8: its literals may lie outside ASCII.
TextInputMask& TextInputMask::operator=(std::string pattern) {
    m_pattern = std::move(pattern);
    m_stripped.clear();
    m_markers.clear();
    char32_t pending = 0;
    for (const char32_t c : UString::fromUtf8(m_pattern).toUtf32()) {
        if (c == U'>') {
            pending |= Upper;
        } else if (c == U'<') {
            pending |= Lower;
        } else if (c == U'|') {
            pending |= AsTyped;
        } else {
            m_stripped.push_back(c);
            m_markers.push_back(pending);
            pending = 0;
        }
    }
    return *this;
}

TextInputMask::Result TextInputMask::run(const std::u32string& text, bool fillLiterals) const {
    if (m_pattern.empty())
        return {text, true};
    std::u32string out;
    if (m_stripped.empty())
        return {out, text.empty()};
    std::size_t k = 0;
    std::size_t l = 0;
    int mode = AsTyped;
    while (k < text.size()) {
        const char32_t markers = m_markers[l];
        if (markers & AsTyped)
            mode = AsTyped;
        else if (markers & Lower)
            mode = Lower;
        else if (markers & Upper)
            mode = Upper;
        const char32_t c = mode == AsTyped ? text[k] : caseMapped(text[k], mode == Upper);
        const char32_t p = m_stripped[l];
        if (isPlaceholder(p)) {
            if (!placeholderAccepts(p, c))
                return {out, false};
            out.push_back(c);
            ++k;
        } else {
            if (fillLiterals)
                out.push_back(p);
            if (c == p)
                ++k;
        }
        if (++l == m_stripped.size())
            return {out, k == text.size()};
    }
    if (fillLiterals) {
        while (l < m_stripped.size() && !isPlaceholder(m_stripped[l]))
            out.push_back(m_stripped[l++]);
    }
    return {out, true};
}

std::u32string TextInputMask::apply(const std::u32string& text, bool fillLiterals) const {
    return run(text, fillLiterals).text;
}

bool TextInputMask::accepts(const std::u32string& text) const {
    return run(text, false).complete;
}

std::uint32_t TextInputMask::displayToRaw(std::uint32_t displayPosition) const {
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < m_stripped.size() && i < displayPosition; ++i) {
        if (isPlaceholder(m_stripped[i]))
            ++count;
    }
    return count;
}

std::uint32_t TextInputMask::rawToDisplay(std::uint32_t rawIndex) const {
    if (m_pattern.empty())
        return rawIndex;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < m_stripped.size(); ++i) {
        if (!isPlaceholder(m_stripped[i]))
            continue;
        if (count == rawIndex)
            return static_cast<std::uint32_t>(i);
        ++count;
    }
    return static_cast<std::uint32_t>(m_stripped.size());
}

} // namespace F2
