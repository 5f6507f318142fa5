#pragma once

#include "engine/ui/html/BlockBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2::html {

// One code point of a word: where its bytes start and end in the word's text, the code point, its advance
// in pixels (kerning with the next one included; set when the word is measured) and whether it is selected.
struct Glyph {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    std::uint32_t codePoint = 0;
    float advance = 0.0f;
    std::uint8_t selected = 0;
};

// A word of a text run, or a run of whitespace kept as its first code point (with an empty text). Its
// rectangle is as wide as its glyphs' advances and as high as the font's line height once measured.
class Word final : public BlockBase {
public:
    Word();
    ~Word() override;

    // Marks the glyphs, never the word itself.
    void setSelected(bool selected) override { setAllSelected(selected); }

    const std::string& text() const { return m_text; }
    std::vector<Glyph>& glyphs() { return m_glyphs; }
    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    std::int32_t index() const { return m_index; }

    // No glyph, or exactly one that is whitespace.
    bool isWhitespace() const;
    // No glyph, or exactly one U+200B: whitespace that is no gap for justification.
    bool isZeroWidthSpace() const;
    bool hasNoGlyphs() const { return m_glyphs.empty(); }
    std::int32_t lastGlyphIndex() const { return static_cast<std::int32_t>(m_glyphs.size()) - 1; }
    // The UTF-8 text of one glyph's code point; "" past the last glyph.
    std::string glyphText(std::int32_t index) const;
    // The bytes of the glyphs first..last; "" unless first <= last < glyph count.
    std::string textOfGlyphs(std::int32_t first, std::int32_t last) const;
    void setGlyphsSelected(std::int32_t first, std::int32_t last, bool selected);
    void setGlyphSelected(std::int32_t index, bool selected);
    void setAllSelected(bool selected);

private:
    friend std::vector<std::shared_ptr<Word>> splitIntoWords(const std::string& text);
    friend std::shared_ptr<Word> makeWord(const std::string& text);

    std::string m_text;
    std::vector<Glyph> m_glyphs;
    std::int32_t m_index = 0;
};

// Cuts a text into words: every whitespace run becomes one word of its first code point, every other run a
// word, and a word also ends after a hyphen (U+002D, U+00AD, U+2010, U+2212, U+FE63). Malformed bytes decode
// by the program's shared UTF rules; surrogates and numbers past Unicode become U+FFFD.
std::vector<std::shared_ptr<Word>> splitIntoWords(const std::string& text);
// One word of every code point of the text, whitespace included (list markers).
std::shared_ptr<Word> makeWord(const std::string& text);

} // namespace F2::html
