#pragma once

#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/StyleEdge.h"

#include <cstdint>
#include <memory>

namespace F2::html {

class Color;
class StyleBorder;
class StyleClass;

// One drawable box: a block-level tag's own box, or one line's piece of an inline tag. It keeps a copy of
// the border widths (the open sides of a piece set to 0) and shares the tag's border colours and styles and
// its background.
class Border {
public:
    // Which sides of an inline tag's piece are open: a first piece goes on to the right, a last one comes
    // from the left, a middle one both, a whole one neither.
    enum class Piece { Whole, First, Middle, Last };

    Border(const BlockRect& rect, const StyleEdge& widths, std::shared_ptr<StyleBorder> style,
           std::shared_ptr<Color> background, std::int32_t lineIndex, Piece piece = Piece::Whole);
    // With the border colours, styles and background of `owner`.
    Border(const BlockRect& rect, const StyleEdge& widths, const std::shared_ptr<StyleClass>& owner,
           std::int32_t lineIndex, Piece piece = Piece::Whole);

    const StyleEdge* widths() const { return &m_widths; }
    BlockRect* rect() { return &m_rect; }
    const BlockRect* rect() const { return &m_rect; }
    const std::shared_ptr<StyleBorder>& style() const { return m_style; }
    const std::shared_ptr<Color>& background() const { return m_background; }
    std::int32_t lineIndex() const { return m_lineIndex; }

private:
    StyleEdge m_widths;
    BlockRect m_rect;
    std::shared_ptr<StyleBorder> m_style;
    std::shared_ptr<Color> m_background;
    std::int32_t m_lineIndex;
};

} // namespace F2::html
