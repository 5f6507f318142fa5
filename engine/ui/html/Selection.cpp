#include "engine/ui/html/Selection.h"

#include "engine/ui/html/BlockBase.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/Line.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"

#include <algorithm>
#include <vector>

namespace F2::html {

namespace {

// The area a line stands for: its top, height and x, as wide as it was allowed to grow (aligned items may sit
// beyond the width its items add up to).
BlockRect lineArea(const Line& line) {
    return {line.x(), line.y(), std::max(line.width(), line.maxWidth()), line.height()};
}

bool overlaps(const BlockRect& a, const BlockRect& b) {
    return a.x() <= b.right() && b.x() <= a.right() && a.y() <= b.bottom() && b.y() <= a.bottom();
}

// An element or media tag: text runs take no mark of their own.
TagBase* markableTag(BlockBase* block) {
    TagBase* tag = asTag(block);
    return tag && tag->type() != BlockType::TagText ? tag : nullptr;
}

void markIfOverlapping(TagBase* tag, const BlockRect& rect) {
    // Only the tag's own flag: its lines keep the marks they have.
    if (tag && overlaps(boxOf(*tag), rect))
        static_cast<BlockBase&>(*tag).BlockBase::setSelected(true);
}

bool isParagraphBoundary(const BlockBase& block) {
    const TagBase* tag = asTag(&block);
    if (!tag)
        return false;
    if (tag->type() == BlockType::TagBase)
        return tag->tagType() == TagType::Br || isBlockLevel(tag->display());
    return tag->type() == BlockType::TagMedia && isBlock(tag->display());
}

void selectWhole(const std::vector<TextBlock*>& blocks) {
    for (TextBlock* block : blocks) {
        block->setSelected(true);
        markAncestors(*block);
    }
}

} // namespace

TagBase* selectionContainer(BlockBase& hovered) {
    for (BlockBase* block = &hovered; block; block = block->parentBlock()) {
        TagBase* tag = asTag(block);
        if (tag && BlockType::isLineHolder(tag->type()) && isBlockLevel(tag->display()))
            return tag;
    }
    return nullptr;
}

bool selectWordAt(BlockBase& hovered, float x, float y) {
    TagBase* container = selectionContainer(hovered);
    if (!container)
        return false;
    for (const Line& line : container->lines()) {
        if (!lineArea(line).contains(x, y))
            continue;
        for (const LineItem& item : line.items()) {
            if (item.block->type() == BlockType::TextBlock && item.block->rect()->contains(x, y)) {
                selectWhole({static_cast<TextBlock*>(item.block.get())});
                return true;
            }
        }
    }
    return false;
}

bool selectParagraphAt(BlockBase& hovered, float x, float y) {
    TagBase* container = selectionContainer(hovered);
    if (!container)
        return false;
    std::vector<TextBlock*> paragraph;
    bool found = false;
    for (const Line& line : container->lines()) {
        for (const LineItem& item : line.items()) {
            BlockBase& block = *item.block;
            if (block.type() == BlockType::TextBlock) {
                paragraph.push_back(static_cast<TextBlock*>(&block));
                found = found || block.lineBox().contains(x, y);
            } else if (isParagraphBoundary(block)) {
                if (found) {
                    selectWhole(paragraph);
                    return true;
                }
                paragraph.clear();
            }
        }
    }
    // A point under no text block selects nothing (rather than whatever paragraph came last).
    if (!found)
        return false;
    selectWhole(paragraph);
    return true;
}

void markAncestors(const BlockBase& block) {
    const BlockRect rect = *block.rect();
    const BlockBase* holder = block.parentBlock();
    if (!holder)
        return;
    for (BlockBase* ancestor = holder->parentBlock(); ancestor; ancestor = ancestor->parentBlock()) {
        const TagBase* tag = asTag(ancestor);
        if (!tag)
            continue;
        for (const Line& line : tag->lines()) {
            if (!lineArea(line).containsRect(rect))
                continue;
            for (const LineItem& item : line.items()) {
                markIfOverlapping(markableTag(item.block.get()), rect);
                markIfOverlapping(markableTag(item.container), rect);
            }
        }
    }
}

} // namespace F2::html
