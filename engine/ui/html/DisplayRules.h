#pragma once

#include "engine/ui/html/TagType.h"

#include <cstdint>
#include <memory>

namespace F2::html {

class BlockBase;
class BlockRect;
class TagBase;

// The effective display of a tag type: the root is always a block, text and br are inline unless hidden,
// img and video turn inline into inline-block. A type outside 1-28 logs
// "Unhandled display resolver tag converting {}" and keeps the declared value.
std::int32_t resolveDisplay(std::int32_t tagType, std::int32_t declared);

inline bool isBlock(std::int32_t display) {
    return display == Display::Block;
}
inline bool isBlockLevel(std::int32_t display) {
    return display == Display::Block || display == Display::InlineBlock;
}
inline bool isInline(std::int32_t display) {
    return display == Display::Inline;
}
inline bool isInlineBlock(std::int32_t display) {
    return display == Display::InlineBlock;
}
inline bool isDisplayed(std::int32_t display) {
    return display != Display::None;
}

// The display of a block's current style; Inline for blocks that are not tags.
std::int32_t displayOf(const BlockBase& block);
// Text blocks and inline spaces, and tags with a block-level display: blocks that have a rectangle of their
// own in a line.
bool isPlacedBox(const BlockBase& block);
// A placed box's own rectangle; else a tag's border box; else an empty rectangle.
BlockRect boxOf(const BlockBase& block);
// A placed box's own width; else a tag's margin-box width; else 0.
float boxWidth(const BlockBase& block);
bool isTagOrInline(const BlockBase& block);

// Nested lists lose their top and bottom margins; the content of a video is hidden (its display saved)
// until the video falls back to it.
void applyStructureRules(TagBase& tag);

} // namespace F2::html
