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

// The text block of a word whose glyphs are 10 wide and 12 high, at x on the holder's last line; the text
// belongs to `owner` (the holder, or an inline tag placed in it), which the item names as its container.
inline std::shared_ptr<TextBlock> placeWord(TagBase& holder, TagBase& owner, const std::string& text, float x,
                                            std::int32_t kind = LineItem::Kind::Normal) {
    auto source = makeWord(text);
    for (Glyph& glyph : source->glyphs())
        glyph.advance = 10.0f;
    source->rect()->setWidth(10.0f * static_cast<float>(source->glyphs().size()));
    source->rect()->setHeight(12.0f);
    Line& line = holder.lines().back();
    auto block = std::make_shared<TextBlock>(source, line.y(), owner.shared_from_this());
    block->setX(x);
    block->setLineHeight(line.height());
    line.items().push_back({block, &owner, kind});
    return block;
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
