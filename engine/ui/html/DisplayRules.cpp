#include "engine/ui/html/DisplayRules.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/TagBase.h"

namespace F2::html {

std::int32_t resolveDisplay(std::int32_t tagType, std::int32_t declared) {
    switch (tagType) {
    case TagType::Root:
        return Display::Block;
    case TagType::Text:
    case TagType::Br:
        return declared == Display::None ? Display::None : Display::Inline;
    case TagType::Img:
    case TagType::Video:
        return declared == Display::Inline ? Display::InlineBlock : declared;
    default:
        if (tagType < TagType::Root || tagType > TagType::kLast)
            getLogger().error("Unhandled display resolver tag converting {}", tagType);
        return declared;
    }
}

std::int32_t displayOf(const BlockBase& block) {
    const TagBase* tag = asTag(&block);
    return tag ? tag->display() : Display::Inline;
}

bool isPlacedBox(const BlockBase& block) {
    const std::int32_t type = block.type();
    if (type == BlockType::TextBlock || type == BlockType::InlineSpace)
        return true;
    return BlockType::isTag(type) && isBlockLevel(displayOf(block));
}

BlockRect boxOf(const BlockBase& block) {
    if (isPlacedBox(block))
        return *block.rect();
    if (const TagBase* tag = asTag(&block))
        return tag->style()->dimensions()->borderBox();
    return {};
}

float boxWidth(const BlockBase& block) {
    if (isPlacedBox(block))
        return block.rect()->width();
    if (const TagBase* tag = asTag(&block))
        return tag->style()->dimensions()->outerWidth();
    return 0.0f;
}

bool isTagOrInline(const BlockBase& block) {
    return BlockType::isTag(block.type()) || isInline(displayOf(block));
}

void applyStructureRules(TagBase& tag) {
    const std::int32_t type = tag.tagType();
    if (type == TagType::Ul || type == TagType::Ol) {
        for (const BlockBase* block = tag.parentBlock(); block; block = block->parentBlock()) {
            const TagBase* ancestor = asTag(block);
            if (!ancestor || (ancestor->tagType() != TagType::Ul && ancestor->tagType() != TagType::Ol))
                continue;
            for (int state = 0; state < tag.styleCount(); ++state) {
                StyleEdge& margin = *tag.styleAt(state)->dimensions()->margin();
                margin.setValue(StyleEdge::kTop, 0.0f);
                margin.setValue(StyleEdge::kBottom, 0.0f);
            }
            break;
        }
    }
    for (const BlockBase* block = tag.parentBlock(); block; block = block->parentBlock()) {
        const TagBase* ancestor = asTag(block);
        if (!ancestor || ancestor->tagType() != TagType::Video)
            continue;
        for (int state = 0; state < tag.styleCount(); ++state) {
            StyleClass& style = *tag.styleAt(state);
            style.pushDisplay();
            style.setDisplayValue(Display::None);
        }
        break;
    }
}

} // namespace F2::html
