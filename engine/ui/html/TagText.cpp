#include "engine/ui/html/TagText.h"

#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"

#include <algorithm>

namespace F2::html {

TagText::TagText(std::int32_t tagType, const std::string& text)
    : TagBase(tagType, BlockType::TagText) {
    setText(text);
}

TagText::~TagText() = default;

void TagText::setText(const std::string& text) {
    m_words = splitIntoWords(text);
    m_textBlocks.clear();
    dropSpareBlocks();
    m_measured = false;
}

void TagText::recycleTextBlocks() {
    m_spareBlocks.swap(m_textBlocks);
    m_textBlocks.clear();
    m_nextSpare = 0;
}

void TagText::dropSpareBlocks() {
    m_spareBlocks.clear();
    m_nextSpare = 0;
}

std::shared_ptr<TextBlock> TagText::takeSpareBlock() {
    while (m_nextSpare < m_spareBlocks.size()) {
        std::shared_ptr<BlockBase>& spare = m_spareBlocks[m_nextSpare++];
        // A block or rectangle still held elsewhere (a selection's list of blocks) must not change under it.
        if (spare.use_count() == 1 && spare->sharedRect().use_count() == 1 &&
            spare->type() == BlockType::TextBlock)
            return std::static_pointer_cast<TextBlock>(std::move(spare));
    }
    return nullptr;
}

std::shared_ptr<TextBlock> TagText::makeTextBlock(const std::shared_ptr<Word>& word, std::int32_t firstGlyph,
                                                  std::int32_t lastGlyph, float lineTop,
                                                  const std::shared_ptr<BlockBase>& parent) {
    std::shared_ptr<TextBlock> block = takeSpareBlock();
    if (!block)
        return std::make_shared<TextBlock>(word, firstGlyph, lastGlyph, lineTop, parent);
    block->reset(word, firstGlyph, lastGlyph, lineTop, parent);
    return block;
}

std::shared_ptr<TextBlock> TagText::makeTextBlock(const std::shared_ptr<Word>& word, float lineTop,
                                                  const std::shared_ptr<BlockBase>& parent) {
    std::shared_ptr<TextBlock> block = takeSpareBlock();
    if (!block)
        return std::make_shared<TextBlock>(word, lineTop, parent);
    block->reset(word, lineTop, parent);
    return block;
}

bool TagText::isBlank() const {
    return std::all_of(m_words.begin(), m_words.end(), [](const auto& word) { return word->isWhitespace(); });
}

void TagText::finishTag() {
    StyleRect& content = *style()->dimensions()->content();
    if (m_textBlocks.empty()) {
        content.copyFrom(BlockRect());
        return;
    }
    BlockRect bounds(*m_textBlocks.front()->rect());
    for (const auto& block : m_textBlocks)
        bounds.unite(*block->rect());
    content.setX(bounds.x());
    content.setY(bounds.y());
    content.setRight(bounds.right());
    content.setBottom(bounds.bottom());
}

} // namespace F2::html
