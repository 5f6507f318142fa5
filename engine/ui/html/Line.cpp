#include "engine/ui/html/Line.h"

#include "engine/ui/html/TagBase.h"

#include <algorithm>

namespace F2::html {

namespace {

void moveBlockBy(BlockBase& block, float dx, float dy) {
    if (TagBase* tag = asTag(&block)) {
        tag->moveBy(dx, dy);
        return;
    }
    block.rect()->moveBy(dx, dy);
    block.setLineTop(block.lineTop() + dy);
}

} // namespace

Line::Line(float height, float maxWidth, std::int32_t index)
    : BlockRect(0.0f, 0.0f, 0.0f, height)
    , m_maxWidth(maxWidth)
    , m_baseHeight(height)
    , m_index(index) {}

bool Line::hasBreak() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const LineItem& item) { return item.kind == LineItem::Kind::Break; });
}

bool Line::endsWithBr() const {
    return std::any_of(m_items.begin(), m_items.end(), [](const LineItem& item) {
        const TagBase* tag = asTag(item.block.get());
        return item.kind == LineItem::Kind::Break && tag && tag->type() == BlockType::TagBase &&
               tag->tagType() == TagType::Br;
    });
}

float Line::contentLeft() const {
    for (const LineItem& item : m_items) {
        if (item.block->rect()->x() >= m_x)
            return item.block->rect()->x();
    }
    return m_x;
}

float Line::contentRight() const {
    float right = m_x;
    for (const LineItem& item : m_items)
        right = std::max(right, item.block->rect()->right());
    return right;
}

float Line::usedWidth() const {
    return contentRight() - contentLeft();
}

void Line::moveBy(float dx, float dy) {
    BlockRect::moveBy(dx, dy);
    for (const LineItem& item : m_items)
        moveBlockBy(*item.block, dx, dy);
    for (const LineItem& item : m_floatingItems)
        moveBlockBy(*item.block, dx, dy);
}

} // namespace F2::html
