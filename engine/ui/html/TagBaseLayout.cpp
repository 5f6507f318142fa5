// The tag's own steps of the line layout: its vertical placement in a line, its horizontal placement, its
// finishing, and moving it with what is placed on it.
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/VerticalAlign.h"

namespace F2::html {

namespace {

// Inline descendants have no item of their own: their boxes are the union of their pieces on the holder's
// lines, so they move with the holder, and so does the line they were placed on.
void moveInlineDescendants(const BlockBase& tag, float dx, float dy) {
    for (const auto& child : tag.children()) {
        TagBase* inner = asTag(child.get());
        if (!inner || isBlockLevel(inner->display()))
            continue;
        inner->style()->dimensions()->content()->moveBy(dx, dy);
        inner->rect()->moveBy(dx, dy);
        inner->setLineTop(inner->lineTop() + dy);
        moveInlineDescendants(*inner, dx, dy);
    }
}

} // namespace

void TagBase::moveBy(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f)
        return;
    style()->dimensions()->content()->moveBy(dx, dy);
    m_rect->moveBy(dx, dy);
    m_lineTop += dy;
    for (Line& line : m_lines)
        line.moveBy(dx, dy);
    for (const auto& fragment : m_fragments)
        fragment->rect()->moveBy(dx, dy);
    moveInlineDescendants(*this, dx, dy);
}

void TagBase::setLineHeight(float height) {
    if (isBlockLevel(display())) {
        const BlockRect box = style()->dimensions()->marginBox();
        const std::int32_t alignment = style()->verticalAlign()->value();
        float top = m_lineTop + height / 2.0f - box.height() / 2.0f;
        if (alignment == VerticalAlignment::Top)
            top = m_lineTop;
        else if (alignment == VerticalAlignment::Bottom)
            top = m_lineTop + height - box.height();
        // moveBy shifts the line top with the box; the tag keeps the line's.
        const float lineTop = m_lineTop;
        moveBy(0.0f, top - box.y());
        m_lineTop = lineTop;
    }
    m_lineHeight = height;
}

void TagBase::setX(float x) {
    Dimensions& box = *style()->dimensions();
    const float dx = x + box.leftOffsets() - box.content()->x();
    if (isBlockLevel(display())) {
        // The lines move with the box, so that a narrower block aligned in its line keeps its text.
        moveBy(dx, 0.0f);
        return;
    }
    box.content()->moveBy(dx, 0.0f);
    m_rect->setX(x);
}

void TagBase::finishTag() {
    Dimensions& box = *style()->dimensions();
    StyleRect& content = *box.content();
    const std::int32_t shown = display();
    if (!content.hasExplicitWidth() && shown == Display::InlineBlock) {
        if (m_lines.size() >= 2)
            content.setWidth(m_lines.front().maxWidth());
        else if (m_lines.size() == 1)
            content.setWidth(m_lines.front().usedWidth());
        else
            content.setWidth(0.0f);
    }
    if (!content.hasExplicitHeight() && isBlockLevel(shown))
        content.setHeight(m_lines.empty() ? 0.0f : m_lines.back().bottom() - content.y());
    setLineHeight(box.outerHeight());
    if (content.width() == 0.0f || content.height() == 0.0f) {
        m_rect->setWidth(0.0f);
        m_rect->setHeight(0.0f);
    } else {
        m_rect->copyFrom(box.marginBox());
    }
}

} // namespace F2::html
