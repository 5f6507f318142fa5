#pragma once

#include "engine/ui/html/BlockBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace F2::html {

class Word;

// A run of glyphs of one word placed on one line: the unit that lines hold, that the renderer draws and
// that selection marks. Its parent is the tag holding the text (or the tag that placed a list marker).
class TextBlock final : public BlockBase {
public:
    // Glyphs first..last of the word: the pieces of a word split across lines.
    TextBlock(std::shared_ptr<Word> word, std::int32_t firstGlyph, std::int32_t lastGlyph, float lineTop,
              const std::shared_ptr<BlockBase>& parent);
    // The whole word.
    TextBlock(std::shared_ptr<Word> word, float lineTop, const std::shared_ptr<BlockBase>& parent);
    ~TextBlock() override;

    // Makes the block what the matching constructor makes, for a layout that reuses the blocks of the last
    // one instead of allocating new ones.
    void reset(std::shared_ptr<Word> word, std::int32_t firstGlyph, std::int32_t lastGlyph, float lineTop,
               const std::shared_ptr<BlockBase>& parent);
    void reset(std::shared_ptr<Word> word, float lineTop, const std::shared_ptr<BlockBase>& parent);

    // Stores the line's height and places the block in it by the parent's vertical alignment.
    void setLineHeight(float height) override { place(height); }
    void selectWithin(const SelectionRect& selection) override;
    void setSelected(bool selected) override;
    std::shared_ptr<BlockRect> selectionRect() const override;
    std::string selectedText() const override;

    // Vertical placement in a line of height `lineHeight`: at the line's top, bottom or middle by the
    // parent tag's resolved vertical alignment.
    void place(float lineHeight);

    std::int32_t firstGlyph() const { return m_firstGlyph; }
    std::int32_t lastGlyph() const { return m_lastGlyph; }
    const std::shared_ptr<Word>& word() const { return m_word; }
    std::shared_ptr<Word> sourceWord() const { return m_word; }
    // The sum of the glyphs' advances.
    float width() const { return m_width; }
    std::string blockText() const;
    float roundedX() const;
    float roundedY() const;
    float rectWidth() const { return m_rect->width(); }
    void setRectWidth(float width) { m_rect->setWidth(width); }

private:
    void init(float lineTop, const std::shared_ptr<BlockBase>& parent);
    void placeUnder(const BlockBase* parent, float lineHeight);
    // Back to the state of a newly made block, before the constructors' own steps.
    void clear(std::shared_ptr<Word> word, std::int32_t firstGlyph, std::int32_t lastGlyph);
    // The first selected glyph of the block's run and the end of the run of selected glyphs after it; -1
    // when none is selected.
    std::pair<std::int32_t, std::int32_t> selectedRun() const;

    std::int32_t m_firstGlyph = 0;
    std::int32_t m_lastGlyph = -1;
    std::shared_ptr<Word> m_word;
    float m_width = 0.0f;
};

} // namespace F2::html
