#pragma once

#include "engine/ui/html/BlockRect.h"

#include <memory>

namespace F2::html {

class StyleEdge;
class StyleRect;

// A tag's box: the content rectangle with its size settings, and the padding, border widths and margin
// around it. The offsets of a side are its margin, border width and padding together.
class Dimensions {
public:
    Dimensions();

    const std::shared_ptr<StyleRect>& content() const { return m_content; }
    const std::shared_ptr<StyleEdge>& padding() const { return m_padding; }
    const std::shared_ptr<StyleEdge>& borderWidths() const { return m_borderWidths; }
    const std::shared_ptr<StyleEdge>& margin() const { return m_margin; }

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
    std::shared_ptr<StyleRect> m_content;
    std::shared_ptr<StyleEdge> m_padding;
    std::shared_ptr<StyleEdge> m_borderWidths;
    std::shared_ptr<StyleEdge> m_margin;
};

} // namespace F2::html
