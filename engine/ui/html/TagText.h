#pragma once

#include "engine/ui/html/TagBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
class MVFont;
}

namespace F2::html {

class TextBlock;
class Word;

// A text run (type 5): its text cut into words, and the text blocks the last layout placed them as.
class TagText final : public TagBase {
public:
    TagText(std::int32_t tagType, const std::string& text);
    ~TagText() override;

    // True when every word is whitespace (so for a text without words).
    bool isBlank() const override;
    // The content box becomes the bounding box of the text blocks (0, 0, 0, 0 without any).
    void finishTag() override;

    void setText(const std::string& text);
    const std::vector<std::shared_ptr<Word>>& words() const { return m_words; }
    const std::vector<std::shared_ptr<BlockBase>>& textBlocks() const { return m_textBlocks; }
    void addTextBlock(std::shared_ptr<BlockBase> block) { m_textBlocks.push_back(std::move(block)); }
    void clearTextBlocks() { m_textBlocks.clear(); }
    // The text blocks become spares for the next placement of the words, which takes them in order through
    // makeTextBlock; the spares it does not take go with dropSpareBlocks.
    void recycleTextBlocks();
    void dropSpareBlocks();
    // A block of glyphs first..last of the word: a spare that nothing else holds (its rectangle included),
    // or a new one.
    std::shared_ptr<TextBlock> makeTextBlock(const std::shared_ptr<Word>& word, std::int32_t firstGlyph,
                                             std::int32_t lastGlyph, float lineTop,
                                             const std::shared_ptr<BlockBase>& parent);
    // A block of the whole word, likewise.
    std::shared_ptr<TextBlock> makeTextBlock(const std::shared_ptr<Word>& word, float lineTop,
                                             const std::shared_ptr<BlockBase>& parent);
    // Measures every word with the style's font (the words engine); without a font it logs
    // "Unable to get font for text tag!" and leaves them unmeasured. Words keep their measure while the font,
    // its size and its glyphs (the render scale, the face's hinting) stay as they were when it was taken.
    void prepareWords();

private:
    // What the words were last measured with.
    struct Measure {
        std::weak_ptr<MVFont> font;
        float size = 0.0f;
        std::uint32_t pixels = 0;
        std::uint32_t glyphGeneration = 0;
        std::uint32_t hintRevision = 0;
        bool operator==(const Measure& other) const;
    };
    static Measure measureOf(const std::shared_ptr<MVFont>& font, float size);

    std::vector<std::shared_ptr<Word>> m_words;
    // A spare that nothing else holds, or null.
    std::shared_ptr<TextBlock> takeSpareBlock();

    std::vector<std::shared_ptr<BlockBase>> m_textBlocks;
    std::vector<std::shared_ptr<BlockBase>> m_spareBlocks;
    std::size_t m_nextSpare = 0;
    Measure m_measure;
    bool m_measured = false;
};

} // namespace F2::html
