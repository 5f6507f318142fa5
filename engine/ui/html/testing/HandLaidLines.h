#pragma once

#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/Line.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"

#include <memory>
#include <string>

namespace F2::html::testing {

// What the line layout would leave, put in place by hand for tests of one algorithm.

// The text block of a word whose glyphs are `advance` wide and `height` high, at x on the holder's last line
// (among its floating items when `floating`); the text belongs to `owner` (the holder, or an inline tag
// placed in it), which the item names as its container.
inline std::shared_ptr<TextBlock> placeSizedWord(TagBase& holder, TagBase& owner, const std::string& text,
                                                 float x, float advance, float height,
                                                 std::int32_t kind = LineItem::Kind::Normal,
                                                 bool floating = false) {
    auto source = makeWord(text);
    for (Glyph& glyph : source->glyphs())
        glyph.advance = advance;
    source->rect()->setWidth(advance * static_cast<float>(source->glyphs().size()));
    source->rect()->setHeight(height);
    Line& line = holder.lines().back();
    auto block = std::make_shared<TextBlock>(source, line.y(), owner.shared_from_this());
    block->setX(x);
    block->setLineHeight(line.height());
    (floating ? line.floatingItems() : line.items()).push_back({block, &owner, kind});
    return block;
}

// A word of 10-wide, 12-high glyphs.
inline std::shared_ptr<TextBlock> placeWord(TagBase& holder, TagBase& owner, const std::string& text, float x,
                                            std::int32_t kind = LineItem::Kind::Normal) {
    return placeSizedWord(holder, owner, text, x, 10.0f, 12.0f, kind);
}

// The tag's content box, and its rectangle a copy of it.
inline void setContentBox(TagBase& tag, float x, float y, float width, float height) {
    StyleRect& content = *tag.style()->dimensions()->content();
    content.setX(x);
    content.setY(y);
    content.setWidth(width);
    content.setHeight(height);
    tag.rect()->copyFrom(content);
}

} // namespace F2::html::testing
