#include "engine/ui/html/TagText.h"

#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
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
