#include "engine/ui/html/Border.h"

#include "engine/ui/html/Color.h"
#include "engine/ui/html/StyleBorder.h"
#include "engine/ui/html/StyleClass.h"

namespace F2::html {

Border::Border(const BlockRect& rect, const StyleEdge& widths, std::shared_ptr<StyleBorder> style,
               std::shared_ptr<Color> background, std::int32_t lineIndex, Piece piece)
    : m_widths(widths)
    , m_rect(rect)
    , m_style(std::move(style))
    , m_background(std::move(background))
    , m_lineIndex(lineIndex) {
    const auto open = [this](int side) {
        m_widths.setComputed(side, 0.0f);
        m_widths.setValue(side, 0.0f);
    };
    if (piece == Piece::First || piece == Piece::Middle)
        open(StyleEdge::kRight);
    if (piece == Piece::Last || piece == Piece::Middle)
        open(StyleEdge::kLeft);
}

Border::Border(const BlockRect& rect, const StyleEdge& widths, const std::shared_ptr<StyleClass>& owner,
               std::int32_t lineIndex, Piece piece)
    : Border(rect, widths, std::shared_ptr<StyleBorder>(owner, owner->border()),
             std::shared_ptr<Color>(owner, owner->background()), lineIndex, piece) {}

} // namespace F2::html
