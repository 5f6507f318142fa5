#pragma once

#include "engine/renderer/canvas/QuadStream.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/text/UString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

class TextLayout;

namespace renderer {
class Canvas;
namespace api {
class ITexture2D;
}
} // namespace renderer

using RectF = renderer::canvas::RectF;

// The rectangle moved by (dx, dy); the empty rectangle stays empty.
inline RectF movedBy(const RectF& r, float dx, float dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The computed data of a text layout and the steps that compute it; each step reads the layout's settings and
// clears its own dirty bit. Owners call the steps directly in their size computations.
class TextLines {
public:
    struct Glyph {
        std::int32_t x = 0; // pen position relative to the layout origin
        std::int32_t y = 0; // baseline relative to the layout origin
        std::int32_t advance = 0;
        std::int32_t line = 0;
        renderer::api::ITexture2D* image = nullptr; // none for whitespace
        std::uint16_t texCoords[4] = {0x7FFF, 0x7FFF, 0x8000, 0x8000};
        RectF quad; // relative to the pen and baseline
        bool noBreakAfter = false;
        bool noBreakBefore = false;
        bool isSpace = false; // a breaking space, dropped at the start of a wrapped line
        bool visible = false;
    };

    struct Line {
        std::int32_t x = 0; // start offset after alignment
        std::uint32_t width = 0;
        std::uint32_t firstGlyph = 0;
    };

    // The quads of the visible glyphs of one texture, in a stream from the canvas's pool (given back when the
    // batch is dropped).
    struct Batch {
        renderer::canvas::QuadStreamHandle stream;
        renderer::api::ITexture2D* texture = nullptr; // none for whitespace
        std::uint32_t count = 0;
    };

    void prepareText(TextLayout& layout);
    void updateMetrics(TextLayout& layout);
    void buildGlyphs(TextLayout& layout);
    void buildEllipsis(TextLayout& layout);
    void breakLines(TextLayout& layout);
    // Hides glyphs for the ellipsis, entered at the glyph that does not fit; the new line width.
    std::int32_t applyElision(TextLayout& layout, std::int32_t keep, std::int32_t width);
    void updatePositions(TextLayout& layout);
    void buildBatches(TextLayout& layout, renderer::Canvas& canvas);

    std::int32_t lineHeight = 0;
    std::int32_t ascender = 0;
    std::int32_t descender = 0;
    std::int32_t spaceWidth = 0;
    std::vector<Glyph> glyphs;
    Glyph ellipsis;
    std::int32_t ellipsisIndex = -1;
    std::vector<Line> lineList;
    std::int32_t textTop = 0;
    std::uint32_t widestLine = 0;
    std::uint32_t textHeight = 0;
    RectF localBounds;
    RectF bounds;
    UString effectiveText;
    std::u32string shapedText;
    std::vector<std::int32_t> sourceIndex;
    std::vector<std::int32_t> direction;
    std::vector<Batch> batches;
    std::int32_t localizationGeneration = -1;
    bool useWordList = true;

private:
    // Single-line text that does not fit at glyph i: the pen after the kept glyphs and the ellipsis.
    std::int32_t elide(TextLayout& layout, std::size_t i, std::int32_t x);
};

} // namespace F2
