#pragma once

#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"

namespace F2::html {

// A tag's box: the content rectangle with its size settings, and the padding, border widths and margin
// around it. The offsets of a side are its margin, border width and padding together. The parts are held in
// place (a copy is a copy of all of them) and handed out as pointers into the box.
class Dimensions {
public:
    StyleRect* content() { return &m_content; }
    const StyleRect* content() const { return &m_content; }
    StyleEdge* padding() { return &m_padding; }
    const StyleEdge* padding() const { return &m_padding; }
    StyleEdge* borderWidths() { return &m_borderWidths; }
    const StyleEdge* borderWidths() const { return &m_borderWidths; }
    StyleEdge* margin() { return &m_margin; }
    const StyleEdge* margin() const { return &m_margin; }

    float leftOffsets() const;
    float rightOffsets() const;
    float topOffsets() const;
    float bottomOffsets() const;
    float horizontalOffsets() const { return leftOffsets() + rightOffsets(); }
    float outerWidth() const;
    float outerHeight() const;
    // Top border width and padding; the top and bottom ones together.
    float topPaddingBorder() const;
    float verticalPaddingBorder() const;
    // The content box grown by padding and border on every side.
    BlockRect borderBox() const;
    // The content box grown by all offsets on every side.
    BlockRect marginBox() const;
    // The content box grown by the left and right offsets only.
    BlockRect horizontalMarginBox() const;

private:
    StyleRect m_content;
    StyleEdge m_padding;
    StyleEdge m_borderWidths;
    StyleEdge m_margin;
};

} // namespace F2::html
