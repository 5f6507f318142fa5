#include "engine/ui/html/Word.h"

#include "engine/text/CharacterClasses.h"
#include "engine/text/Utf16Codec.h"

#include <algorithm>

namespace F2::html {

namespace {

constexpr std::uint32_t kZeroWidthSpace = 0x200B;

// Code points the font can be asked for: surrogates and numbers past Unicode, which malformed bytes decode
// to, become U+FFFD.
char32_t nextCodePoint(const char*& it, const char* end) {
    const char32_t c = utf16::decodeUtf8(it, end);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return utf16::kReplacementCharacter;
    return c;
}

std::string encode(std::uint32_t codePoint) {
    std::string out;
    utf8::unchecked::append(codePoint, std::back_inserter(out));
    return out;
}

} // namespace

Word::Word()
    : BlockBase(BlockType::Word) {}

Word::~Word() = default;

bool Word::isWhitespace() const {
    return m_glyphs.empty() || (m_glyphs.size() == 1 && isWhiteSpaceCodePoint(m_glyphs.front().codePoint));
}

bool Word::isZeroWidthSpace() const {
    return m_glyphs.empty() || (m_glyphs.size() == 1 && m_glyphs.front().codePoint == kZeroWidthSpace);
}

std::string Word::glyphText(std::int32_t index) const {
    if (index < 0 || index > lastGlyphIndex())
        return {};
    return encode(m_glyphs[static_cast<std::size_t>(index)].codePoint);
}

std::string Word::textOfGlyphs(std::int32_t first, std::int32_t last) const {
    if (first < 0 || first > last || last > lastGlyphIndex())
        return {};
    if (first == 0 && last == lastGlyphIndex())
        return m_text;
    const auto begin = static_cast<std::size_t>(m_glyphs[static_cast<std::size_t>(first)].begin);
    const auto end =
        std::min(static_cast<std::size_t>(m_glyphs[static_cast<std::size_t>(last)].end), m_text.size());
    return begin < end ? m_text.substr(begin, end - begin) : std::string();
}

void Word::setGlyphsSelected(std::int32_t first, std::int32_t last, bool selected) {
    const std::int32_t from = std::max(first, 0);
    const std::int32_t to = std::min(last, lastGlyphIndex());
    for (std::int32_t i = from; i <= to; ++i)
        m_glyphs[static_cast<std::size_t>(i)].selected = selected ? 1 : 0;
}

void Word::setGlyphSelected(std::int32_t index, bool selected) {
    setGlyphsSelected(index, index, selected);
}

void Word::setAllSelected(bool selected) {
    for (Glyph& glyph : m_glyphs)
        glyph.selected = selected ? 1 : 0;
}

std::vector<std::shared_ptr<Word>> splitIntoWords(const std::string& text) {
    std::vector<std::shared_ptr<Word>> words;
    // The open word's glyphs gather here and go to the word in one piece when it is closed.
    std::vector<Glyph> glyphs;
    bool openIsWhitespace = false;
    // A word takes its glyphs and bytes when it is closed, its glyphs' offsets made relative to its first
    // one; a whitespace word keeps no text.
    const auto close = [&text, &words, &glyphs] {
        Word& word = *words.back();
        word.m_glyphs.assign(glyphs.begin(), glyphs.end());
        glyphs.clear();
        if (word.isWhitespace())
            return;
        const std::int32_t start = word.m_glyphs.front().begin;
        const std::int32_t stop = word.m_glyphs.back().end;
        for (Glyph& glyph : word.m_glyphs) {
            glyph.begin -= start;
            glyph.end -= start;
        }
        word.m_text = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(stop - start));
    };
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* it = begin; it < end;) {
        const char* const at = it;
        const char32_t codePoint = nextCodePoint(it, end);
        const Glyph glyph{static_cast<std::int32_t>(at - begin), static_cast<std::int32_t>(it - begin),
                          static_cast<std::uint32_t>(codePoint)};
        const bool whitespace = isWhiteSpaceCodePoint(codePoint);
        const bool open = !glyphs.empty();
        if (whitespace && open && openIsWhitespace)
            continue;
        if (!whitespace && open && !openIsWhitespace && !isHyphenCodePoint(glyphs.back().codePoint)) {
            glyphs.push_back(glyph);
            continue;
        }
        if (open)
            close();
        auto word = std::make_shared<Word>();
        word->m_index = static_cast<std::int32_t>(words.size());
        words.push_back(std::move(word));
        glyphs.push_back(glyph);
        openIsWhitespace = whitespace;
    }
    if (!glyphs.empty())
        close();
    return words;
}

std::shared_ptr<Word> makeWord(const std::string& text) {
    auto word = std::make_shared<Word>();
    word->m_text = text;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* it = begin; it < end;) {
        const char* const at = it;
        const char32_t codePoint = nextCodePoint(it, end);
        word->m_glyphs.push_back({static_cast<std::int32_t>(at - begin),
                                  static_cast<std::int32_t>(it - begin),
                                  static_cast<std::uint32_t>(codePoint)});
    }
    return word;
}

} // namespace F2::html
