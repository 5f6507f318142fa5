#include "engine/ui/html/Dimensions.h"

namespace F2::html {

namespace {

float offsets(const Dimensions& box, int side) {
    return box.margin()->computed(side) + box.borderWidths()->computed(side) + box.padding()->computed(side);
}

float paddingBorder(const Dimensions& box, int side) {
    return box.borderWidths()->computed(side) + box.padding()->computed(side);
}

} // namespace

float Dimensions::leftOffsets() const {
    return offsets(*this, StyleEdge::kLeft);
}

float Dimensions::rightOffsets() const {
    return offsets(*this, StyleEdge::kRight);
}

float Dimensions::topOffsets() const {
    return offsets(*this, StyleEdge::kTop);
}

float Dimensions::bottomOffsets() const {
    return offsets(*this, StyleEdge::kBottom);
}

float Dimensions::outerWidth() const {
    return m_content.width() + horizontalOffsets();
}

float Dimensions::outerHeight() const {
    return m_content.height() + topOffsets() + bottomOffsets();
}

float Dimensions::topPaddingBorder() const {
    return paddingBorder(*this, StyleEdge::kTop);
}

float Dimensions::verticalPaddingBorder() const {
    return paddingBorder(*this, StyleEdge::kTop) + paddingBorder(*this, StyleEdge::kBottom);
}

BlockRect Dimensions::borderBox() const {
    const float left = paddingBorder(*this, StyleEdge::kLeft);
    const float top = paddingBorder(*this, StyleEdge::kTop);
    return {m_content.x() - left, m_content.y() - top,
            m_content.width() + left + paddingBorder(*this, StyleEdge::kRight),
            m_content.height() + verticalPaddingBorder()};
}

BlockRect Dimensions::marginBox() const {
    return {m_content.x() - leftOffsets(), m_content.y() - topOffsets(), outerWidth(), outerHeight()};
}

BlockRect Dimensions::horizontalMarginBox() const {
    return {m_content.x() - leftOffsets(), m_content.y(), outerWidth(), m_content.height()};
}

} // namespace F2::html
