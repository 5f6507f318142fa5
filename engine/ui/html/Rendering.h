#pragma once

#include "engine/renderer/Color.h"

#include <vector>

namespace F2::renderer {
class Canvas;
}

namespace F2::html {

class BlockRect;
class Border;
class FontSettings;
class Layout;
class TagBase;
struct ContentItem;
struct LineItem;

// Drawing a laid-out document on the canvas, and listing what it shows. Stateless apart from one text layout
// shared by every run of every document; UI thread.

// Draws the root and everything below it inside a paint state of its own, so that nothing the document sets
// leaks into the caller's drawing. A null document draws nothing; a null canvas logs
// "Canvas is missed for html renderer!".
void renderDocument(const Layout* document, renderer::Canvas* canvas);
// A block-level tag's background, borders and media, then each line: the background pieces of inline tags
// on it, list markers, selection highlights and text, and the block-level tags placed on it. A hidden tag
// draws nothing, nor does anything below it.
void renderTag(const TagBase& tag, renderer::Canvas& canvas);

// A solid fill of the rectangle; a fully transparent colour draws nothing. Keeps the pen in force.
void fillRect(renderer::Canvas& canvas, const BlockRect& rect, F2::Color color);
// A dashed outline of width 1 without fill (debug overlays); the pen is reset afterwards.
void strokeRect(renderer::Canvas& canvas, const BlockRect& rect, F2::Color color);
// The four sides (left, right, top, bottom), each on the middle of its band inside the box; sides thinner
// than 1 or in a transparent colour are left out.
void drawBorders(renderer::Canvas& canvas, const Border& border);
// A text block's run in its container's colour and font, with the container's decoration; nothing for
// other blocks or a transparent colour.
void drawLineItem(renderer::Canvas& canvas, const LineItem& item);
// A list marker, only for an li shown as a block.
void drawMarker(renderer::Canvas& canvas, const LineItem& item);
// The underline, overline or line-through of a run at (x, y) of the width.
void drawDecoration(renderer::Canvas& canvas, float x, float y, float width, F2::Color color,
                    const FontSettings& font);
// The media tag's placeholder and content; other tags draw nothing.
void renderMedia(renderer::Canvas& canvas, TagBase& tag);

// Appends the texts, links, list markers, images and videos of the tag and its block-level descendants in
// drawing order, with their rectangles in logical units (divided by the screen's scale).
void collectContentItems(const TagBase& tag, std::vector<ContentItem>& items);

} // namespace F2::html
