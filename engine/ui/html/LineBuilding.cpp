// A line holder's operations of the line layout: its lines, the inline markers waiting for a line, and the
// boxes of its inline tags across its lines.
#include "engine/base/Logger.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/InlineSpace.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"

#include <algorithm>

namespace F2::html {

namespace {

// A marker goes at the end of the line, at the line's top, for the tag it opens or closes.
void appendMarker(Line& line, const std::shared_ptr<InlineSpace>& marker) {
    marker->rect()->setY(line.y());
    marker->rect()->setX(line.right());
    marker->setLineTop(line.y());
    line.addItem({marker, marker->tag(), LineItem::Kind::Normal});
}

} // namespace

Line& TagBase::newLine() {
    const StyleClass& shown = *style();
    const StyleRect& content = *shown.dimensions()->content();
    const float height = shown.line()->height();
    const auto index = static_cast<std::int32_t>(m_lines.size());
    const float y = m_lines.empty() ? content.y() : m_lines.back().bottom();
    if (m_spareLines.empty()) {
        m_lines.emplace_back(height, content.width(), index);
    } else {
        m_lines.push_back(std::move(m_spareLines.back()));
        m_spareLines.pop_back();
        m_lines.back().reuse(height, content.width(), index);
    }
    Line& line = m_lines.back();
    line.setX(content.x());
    line.setY(y);
    return line;
}

Line* TagBase::lastLine() {
    return m_lines.empty() ? nullptr : &m_lines.back();
}

void TagBase::removeLastLine() {
    if (!m_lines.empty())
        m_lines.pop_back();
}

void TagBase::clearLines() {
    for (Line& line : m_lines) {
        line.releaseItems();
        m_spareLines.push_back(std::move(line));
    }
    m_lines.clear();
    m_pendingBegins.clear();
    m_pendingEnds.clear();
}

void TagBase::addPendingInline(std::shared_ptr<InlineSpace> begin, std::shared_ptr<InlineSpace> end) {
    m_pendingBegins.push_back(std::move(begin));
    m_pendingEnds.push_back(std::move(end));
}

float TagBase::pendingInlineWidth() const {
    float width = 0.0f;
    for (const auto& begin : m_pendingBegins)
        width += begin->rect()->width();
    return width;
}

void TagBase::beginInlineBlocks() {
    if (m_lines.empty()) {
        getLogger().error("Wrong lines tag for begin inline blocks!");
        return;
    }
    for (const auto& begin : m_pendingBegins)
        appendMarker(m_lines.back(), begin);
    m_pendingBegins.clear();
}

void TagBase::endInlineBlocks() {
    if (m_lines.empty()) {
        getLogger().error("Wrong lines tag for end inline blocks!");
        return;
    }
    if (m_pendingEnds.empty())
        return;
    if (!m_pendingBegins.empty() && m_lines.back().width() > 0.0f) {
        newLine();
        beginInlineBlocks();
    }
    // Nested inline tags close innermost first.
    std::shared_ptr<InlineSpace> end = std::move(m_pendingEnds.back());
    m_pendingEnds.pop_back();
    Line& line = m_lines.back();
    // An end marker never wraps: it shrinks to what is left of the line.
    if (end->rect()->width() > line.remaining())
        end->rect()->setWidth(std::max(line.remaining(), 0.0f));
    appendMarker(line, end);
}

void TagBase::fitInlineContainers() {
    for (const Line& line : m_lines) {
        for (const LineItem& item : line.items()) {
            const BlockBase& block = *item.block;
            if (block.type() == BlockType::InlineSpace) {
                const auto& marker = static_cast<const InlineSpace&>(block);
                TagBase* tag = marker.tag();
                if (marker.kind() == InlineSpace::Kind::Begin && tag && tag->display() == Display::Inline) {
                    tag->style()->dimensions()->content()->copyFrom(*block.rect());
                    continue;
                }
            }
            TagBase* container = item.container;
            if (container && container->display() == Display::Inline)
                container->style()->dimensions()->content()->unite(*block.rect());
        }
    }
}

} // namespace F2::html
