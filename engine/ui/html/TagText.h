#pragma once

#include "engine/ui/html/TagBase.h"

#include <memory>
#include <string>
#include <vector>

namespace F2::html {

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
    // Measures every word with the style's font (the words engine); without a font it logs
    // "Unable to get font for text tag!" and leaves them unmeasured.
    void prepareWords();

private:
    std::vector<std::shared_ptr<Word>> m_words;
    std::vector<std::shared_ptr<BlockBase>> m_textBlocks;
};

} // namespace F2::html
