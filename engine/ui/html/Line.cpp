#include "engine/ui/html/Line.h"

#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"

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

// A text block of a whitespace word: a gap between words, which trimming and justification resize.
TextBlock* whitespaceBlock(const LineItem& item) {
    if (item.block->type() != BlockType::TextBlock)
        return nullptr;
    auto* block = static_cast<TextBlock*>(item.block.get());
    return block->word()->isWhitespace() ? block : nullptr;
}

// A gap that justification may widen: whitespace other than a zero-width space.
bool isGap(const LineItem& item) {
    const TextBlock* block = whitespaceBlock(item);
    return block && !block->word()->isZeroWidthSpace();
}

// Each item in order at x, x growing by the item's width.
void placeFrom(const std::vector<LineItem>& items, float x) {
    for (const LineItem& item : items) {
        item.block->setX(x);
        x += Line::itemWidth(item);
    }
}

// The available width minus the widths of all items.
float freeWidth(const Line& line) {
    float free = line.maxWidth();
    for (const LineItem& item : line.items())
        free -= Line::itemWidth(item);
    return free;
}

} // namespace

Line::Line(float height, float maxWidth, std::int32_t index)
    : BlockRect(0.0f, 0.0f, 0.0f, height)
    , m_maxWidth(maxWidth)
    , m_baseHeight(height)
    , m_index(index) {}

void Line::reuse(float height, float maxWidth, std::int32_t index) {
    BlockRect::operator=(BlockRect(0.0f, 0.0f, 0.0f, height));
    m_maxWidth = maxWidth;
    m_baseHeight = height;
    m_index = index;
    releaseItems();
}

void Line::releaseItems() {
    m_items.clear();
    m_floatingItems.clear();
}

bool Line::hasBreak() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const LineItem& item) { return item.kind == LineItem::Kind::Break; });
}

bool Line::endsWithBr() const {
    // Asked for every inline tag placed: the cheap test first.
    return std::any_of(m_items.begin(), m_items.end(), [](const LineItem& item) {
        if (item.kind != LineItem::Kind::Break || item.block->type() != BlockType::TagBase)
            return false;
        return static_cast<const TagBase&>(*item.block).tagType() == TagType::Br;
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

void Line::addItem(LineItem item) {
    m_items.push_back(std::move(item));
    const LineItem& added = m_items.back();
    // Finishing again gives every item the line's height, so while the new one is no taller only it needs
    // placing: a long line is then built in linear time rather than quadratic.
    if (added.block->lineHeight() > m_height || m_height < m_baseHeight) {
        finish();
        return;
    }
    m_width += added.kind == LineItem::Kind::Break ? m_maxWidth - m_width : itemWidth(added);
    added.block->setLineHeight(m_height);
    for (const LineItem& floating : m_floatingItems)
        floating.block->setLineHeight(m_height);
}

void Line::addFloating(LineItem item) {
    m_floatingItems.push_back(std::move(item));
}

void Line::finish() {
    float height = m_baseHeight;
    for (const LineItem& item : m_items)
        height = std::max(height, item.block->lineHeight());
    float width = 0.0f;
    for (const LineItem& item : m_items)
        width += item.kind == LineItem::Kind::Break ? m_maxWidth - width : itemWidth(item);
    m_height = height;
    m_width = width;
    for (const LineItem& item : m_items)
        item.block->setLineHeight(height);
    for (const LineItem& item : m_floatingItems)
        item.block->setLineHeight(height);
}

void Line::markBreak() {
    if (!m_items.empty())
        m_items.back().kind = LineItem::Kind::Break;
}

float Line::itemWidth(const LineItem& item) {
    const TagBase* tag = asTag(item.block.get());
    if (tag && (tag->display() == Display::Inline || tag->display() == Display::None))
        return tag->style()->dimensions()->outerWidth();
    return item.block->rect()->width();
}

void Line::trimEdges() {
    if (m_items.empty())
        return;
    if (TextBlock* first = whitespaceBlock(m_items.front()))
        first->setRectWidth(0.0f);
    if (TextBlock* last = whitespaceBlock(m_items.back()))
        last->setRectWidth(0.0f);
}

void Line::alignLeft() {
    if (m_items.empty())
        return;
    trimEdges();
    placeFrom(m_items, m_x);
}

void Line::alignRight() {
    if (m_items.empty())
        return;
    trimEdges();
    placeFrom(m_items, m_x + freeWidth(*this));
}

void Line::alignCenter() {
    if (m_items.empty())
        return;
    trimEdges();
    placeFrom(m_items, m_x + freeWidth(*this) / 2.0f);
}

void Line::justify() {
    if (m_items.empty())
        return;
    if (hasBreak()) {
        alignLeft();
        return;
    }
    trimEdges();
    float free = m_maxWidth;
    std::vector<TextBlock*> inner;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const LineItem& item = m_items[i];
        if (!isGap(item)) {
            free -= itemWidth(item);
            continue;
        }
        if (i != 0 && i + 1 != m_items.size())
            inner.push_back(static_cast<TextBlock*>(item.block.get()));
    }
    if (!inner.empty()) {
        const float gap = free / static_cast<float>(inner.size());
        for (TextBlock* block : inner)
            block->setRectWidth(gap);
    }
    placeFrom(m_items, m_x);
}

} // namespace F2::html
