#include "engine/renderer/TextLines.h"

#include "engine/renderer/TextLayout.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/TexturedQuad.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/LineBreaking.h"
#include "engine/text/MVLocalization.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace F2 {
namespace {

constexpr char32_t kLineFeed = 0x0A;
constexpr char32_t kEllipsis = 0x2026;

// Truncated toward zero; 0 for a value that is not finite or lies outside the 32-bit range.
std::int32_t truncated(float value) {
    if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f)
        return 0;
    return static_cast<std::int32_t>(value);
}

// CJK punctuation and fullwidth forms are of the common script; they follow the CJK rules too, or an opening
// bracket could end a line and no bracket could start one.
bool isIdeographic(char32_t c) {
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
        return true;
    const std::int32_t script = scriptOf(c);
    return script == ScriptHan || script == ScriptHangul || script == ScriptHiragana ||
           script == ScriptKatakana;
}

void takeImage(TextLines::Glyph& entry, const CachedGlyph& glyph) {
    if (!glyph.texture)
        return;
    entry.image = glyph.texture;
    entry.texCoords[0] = glyph.texLeft;
    entry.texCoords[1] = glyph.texTop;
    entry.texCoords[2] = glyph.texRight;
    entry.texCoords[3] = glyph.texBottom;
    entry.quad = {glyph.quadLeft, glyph.quadTop, glyph.quadRight, glyph.quadBottom};
}

} // namespace

void TextLines::prepareText(TextLayout& layout) {
    layout.markDirty(TextLayout::FromGlyphs);
    glyphs.clear();
    MVLocalization& localization = MVLocalization::instance();
    if (!layout.textKey().empty())
        effectiveText = UString::fromUtf8(localization.translate(layout.textKey()));
    else
        effectiveText = layout.text();
    localizationGeneration = localization.revision();
    if (layout.textCase() == TextLayout::CaseUpper)
        effectiveText = effectiveText.toUpper();
    else if (layout.textCase() == TextLayout::CaseLower)
        effectiveText = effectiveText.toLower();

    std::u32string prepared = effectiveText.toUtf32();
    if (useWordList)
        prepared = localization.wordBreak(prepared);
    if (layout.font()) {
        ShapedText shaped = layout.font()->shape(prepared);
        shapedText = std::move(shaped.glyphs);
        sourceIndex = std::move(shaped.clusters);
        direction = std::move(shaped.directions);
    } else {
        shapedText = std::move(prepared);
        sourceIndex.resize(shapedText.size());
        for (std::size_t i = 0; i < sourceIndex.size(); ++i)
            sourceIndex[i] = static_cast<std::int32_t>(i);
        direction.assign(shapedText.size(), MVFont::kLeftToRight);
    }
    layout.clearDirty(TextLayout::DirtyText);
}

void TextLines::updateMetrics(TextLayout& layout) {
    layout.markDirty(TextLayout::FromGlyphs);
    glyphs.clear();
    FontMetrics metrics;
    if (layout.font())
        metrics = layout.font()->metrics(layout.pixelSize());
    lineHeight = truncated(metrics.height * layout.lineSpacing());
    ascender = truncated(metrics.ascent);
    descender = truncated(metrics.descent);
    spaceWidth = truncated(metrics.spaceAdvance);
    layout.clearDirty(TextLayout::DirtyMetrics);
}

void TextLines::buildGlyphs(TextLayout& layout) {
    if (layout.isDirty(TextLayout::DirtyMetrics))
        updateMetrics(layout);
    if (layout.isDirty(TextLayout::DirtyText))
        prepareText(layout);
    glyphs.clear();
    glyphs.reserve(shapedText.size());
    MVFont* font = layout.font().get();
    const std::uint32_t pixels = layout.pixelSize();
    // What a code gives does not change during one build (glyph records stay where they are), so a text's
    // repeated codes look their glyph and classes up once. Codes up to U+0020 never come here, so 0 marks a
    // free slot; a code whose slot another holds is looked up again.
    struct CodeFacts {
        char32_t code = 0;
        const CachedGlyph* glyph = nullptr;
        bool isSpace = false;
        bool noBreakBefore = false;
        bool noBreakAfter = false;
    };
    std::array<CodeFacts, 256> facts{};
    for (std::size_t i = 0; i < shapedText.size(); ++i) {
        const char32_t c = shapedText[i];
        Glyph entry;
        if (c <= 0x20 || !font) {
            entry.advance = c == 0x20 ? spaceWidth : c == 0x09 ? 4 * spaceWidth : 0;
            entry.isSpace = true;
            glyphs.push_back(entry);
            continue;
        }
        CodeFacts& known = facts[(static_cast<std::uint32_t>(c) * 2654435761u) >> 24];
        if (known.code != c) {
            known.code = c;
            known.glyph = font->glyph(GlyphKey{c, pixels});
            known.isSpace = isBreakingSpace(c);
            if (isIdeographic(c)) {
                known.noBreakBefore = cannotStartLine(c);
                known.noBreakAfter = cannotEndLine(c);
            } else {
                known.noBreakBefore = !known.isSpace;
                known.noBreakAfter = false;
            }
        }
        const CachedGlyph& glyph = *known.glyph;
        const char32_t next = i + 1 < shapedText.size() ? shapedText[i + 1] : 0;
        const float kern = layout.kerning() ? font->kerning(c, next, layout.fontSize()) : 0.0f;
        entry.advance = truncated(kern + glyph.advance);
        takeImage(entry, glyph);
        entry.isSpace = known.isSpace;
        entry.noBreakBefore = known.noBreakBefore;
        entry.noBreakAfter = known.noBreakAfter;
        entry.visible = entry.image != nullptr;
        glyphs.push_back(entry);
    }
    layout.clearDirty(TextLayout::DirtyGlyphs);
    if (layout.elisionMode() != TextLayout::ElideNone)
        buildEllipsis(layout);
}

void TextLines::buildEllipsis(TextLayout& layout) {
    ellipsis = Glyph{};
    ellipsis.noBreakAfter = true;
    ellipsis.noBreakBefore = true;
    ellipsis.visible = true;
    MVFont* font = layout.font().get();
    if (!font)
        return;
    const CachedGlyph& glyph = *font->glyph(GlyphKey{kEllipsis, layout.pixelSize()});
    ellipsis.advance = truncated(font->kerning(kEllipsis, kEllipsis, layout.fontSize()) + glyph.advance);
    takeImage(ellipsis, glyph);
}

void TextLines::breakLines(TextLayout& layout) {
    if (layout.isDirty(TextLayout::DirtyGlyphs))
        buildGlyphs(layout);
    lineList.clear();
    widestLine = 0;
    textHeight = 0;
    localBounds = RectF::empty();
    ellipsisIndex = -1;

    const std::uint32_t width = layout.width();
    const std::int32_t indent = layout.firstLineIndent();
    std::int32_t x = 0;
    std::int32_t line = 0;
    std::int32_t baseline = ascender;
    std::uint32_t lineStart = 0;
    std::int32_t breakAt = -1;
    std::int32_t breakWidth = 0;
    auto closeLine = [&](std::int32_t lineWidth, std::uint32_t first) {
        lineList.push_back({0, static_cast<std::uint32_t>(lineWidth), first});
        widestLine = std::max(widestLine, static_cast<std::uint32_t>(lineWidth));
    };
    auto place = [&](Glyph& glyph, std::int32_t newX) {
        glyph.x = x;
        glyph.y = baseline;
        glyph.line = line;
        x = newX;
        glyph.visible = glyph.image != nullptr || glyph.advance > 0;
    };

    const std::size_t n = glyphs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = shapedText[i];
        Glyph& glyph = glyphs[i];
        if (!layout.multiLine()) {
            if (c == kLineFeed)
                glyph.advance = spaceWidth;
            if (layout.elisionMode() != TextLayout::ElideNone &&
                static_cast<std::uint32_t>(x + glyph.advance) > width) {
                x = elide(layout, i, x);
                break;
            }
            const std::int32_t extra = i < layout.extraCount() ? layout.extraAdvances()[i] : 0;
            place(glyph, x + glyph.advance + extra);
            continue;
        }
        if (c == kLineFeed) {
            glyph.advance = 0;
            glyph.visible = false;
            closeLine(x, lineStart);
            ++line;
            baseline += lineHeight;
            x = 0;
            lineStart = static_cast<std::uint32_t>(i);
            glyph.x = 0;
            glyph.y = baseline;
            glyph.line = line;
            continue;
        }
        std::int32_t newX = x + glyph.advance;
        const std::uint32_t avail = line == 0 ? width - static_cast<std::uint32_t>(indent) : width;
        if (i > 0 && !glyphs[i - 1].noBreakAfter && !glyph.noBreakBefore) {
            breakAt = static_cast<std::int32_t>(i) - 1;
            breakWidth = x;
        }
        if (static_cast<std::uint32_t>(newX) > avail) {
            const std::int32_t breakLine = breakAt >= 0 ? glyphs[static_cast<std::size_t>(breakAt)].line : 0;
            bool take = breakLine == line && (breakAt >= 0 || indent != 0);
            if (!take && layout.wordWrap() && i > 0) {
                breakAt = static_cast<std::int32_t>(i) - 1;
                breakWidth = x;
                take = true;
            }
            if (take) {
                closeLine(breakWidth, lineStart);
                ++line;
                baseline += lineHeight;
                lineStart = static_cast<std::uint32_t>(breakAt + 1);
                x = 0;
                bool onlySpaces = true;
                for (std::size_t j = static_cast<std::size_t>(breakAt + 1); j < i; ++j) {
                    Glyph& moved = glyphs[j];
                    moved.x = x;
                    moved.y = baseline;
                    moved.line = line;
                    if (onlySpaces && moved.isSpace) {
                        moved.visible = false;
                        continue;
                    }
                    onlySpaces = false;
                    x += moved.advance;
                }
                newX = x + glyph.advance;
                if (glyph.isSpace && x == 0) {
                    glyph.x = 0;
                    glyph.y = baseline;
                    glyph.line = line;
                    glyph.visible = false;
                    continue;
                }
            }
        }
        place(glyph, newX);
    }
    if (n > 0)
        closeLine(x, lineStart);
    textHeight = static_cast<std::uint32_t>(lineList.size()) * static_cast<std::uint32_t>(lineHeight);
    layout.clearDirty(TextLayout::DirtyLines);
    if (layout.notifyElision())
        layout.elisionChanged.emit(ellipsisIndex != -1 && layout.elisionMode() != TextLayout::ElideNone);
}

std::int32_t TextLines::elide(TextLayout& layout, std::size_t i, std::int32_t x) {
    if (i == 0)
        return x;
    const std::int32_t full = x;
    const std::int32_t width = static_cast<std::int32_t>(layout.width());
    for (std::size_t k = i; k > 0;) {
        --k;
        x -= glyphs[k].advance;
        if (x + ellipsis.advance <= width)
            return applyElision(layout, static_cast<std::int32_t>(k), x);
    }
    // Not even the ellipsis fits: nothing is elided and the rest stays on the line, overflowing it.
    return full;
}

std::int32_t TextLines::applyElision(TextLayout& layout, std::int32_t keep, std::int32_t w) {
    const std::int32_t n = static_cast<std::int32_t>(glyphs.size());
    const std::int32_t mode = layout.elisionMode();
    if (mode == TextLayout::ElideEnd || n <= 2) {
        ellipsisIndex = keep;
        for (std::int32_t k = keep; k < n; ++k)
            glyphs[static_cast<std::size_t>(k)].visible = false;
        return w + ellipsis.advance;
    }
    if (mode != TextLayout::ElideMiddle)
        return w;
    const std::int32_t width = static_cast<std::int32_t>(layout.width());
    if (width <= ellipsis.advance) {
        for (Glyph& glyph : glyphs)
            glyph.visible = false;
        return ellipsis.advance;
    }
    std::int32_t room = width - ellipsis.advance;
    auto keepOrHide = [&](std::int32_t k) {
        Glyph& glyph = glyphs[static_cast<std::size_t>(k)];
        if (glyph.advance <= room) {
            room -= glyph.advance;
            return true;
        }
        glyph.visible = false;
        return false;
    };
    for (std::int32_t front = 0, back = n - 1; front <= back; ++front, --back) {
        if (keepOrHide(front))
            ellipsisIndex = front + 1;
        if (back != front)
            keepOrHide(back);
    }
    return width - room;
}

void TextLines::updatePositions(TextLayout& layout) {
    if (layout.isDirty(TextLayout::DirtyLines))
        breakLines(layout);
    localBounds = RectF::empty();
    const std::uint32_t width = layout.width();
    const std::uint32_t height = layout.height();
    for (std::size_t l = 0; l < lineList.size(); ++l) {
        Line& line = lineList[l];
        std::int64_t offset = 0;
        if (width < TextLayout::kUnbounded) {
            const std::int64_t excess = static_cast<std::int64_t>(width) - line.width;
            if (layout.horizontalAlignment() == TextLayout::AlignRight)
                offset = excess;
            else if (layout.horizontalAlignment() == TextLayout::AlignCenter)
                offset = excess / 2;
        }
        if (l == 0)
            offset += layout.firstLineIndent();
        line.x = static_cast<std::int32_t>(offset);
        localBounds.left = std::min(localBounds.left, static_cast<float>(offset));
        localBounds.right = std::max(localBounds.right, static_cast<float>(offset + line.width));
    }
    textTop = layout.verticalOffset();
    if (height < TextLayout::kUnbounded) {
        const std::int64_t excess = static_cast<std::int64_t>(height) - textHeight;
        if (layout.verticalAlignment() == TextLayout::AlignMiddle)
            textTop = static_cast<std::int32_t>(excess / 2);
        else if (layout.verticalAlignment() == TextLayout::AlignBottom)
            textTop = static_cast<std::int32_t>(excess);
    }
    localBounds.top = std::min(localBounds.top, static_cast<float>(textTop));
    localBounds.bottom =
        std::max(localBounds.bottom, static_cast<float>(textTop + static_cast<std::int64_t>(textHeight)));
    bounds = movedBy(localBounds, static_cast<float>(layout.x()), static_cast<float>(layout.y()));

    std::int32_t px = lineList.empty() ? 0 : lineList[0].x;
    std::int32_t baseline = textTop + ascender;
    std::int32_t current = 0;
    const bool singleLine = !layout.multiLine();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& glyph = glyphs[i];
        if (static_cast<std::int32_t>(i) == ellipsisIndex) {
            ellipsis.x = px;
            ellipsis.y = baseline;
            px += ellipsis.advance;
        }
        if (glyph.line != current && glyph.line >= 0 &&
            static_cast<std::size_t>(glyph.line) < lineList.size()) {
            current = glyph.line;
            baseline = glyph.line * lineHeight + textTop + ascender;
            px = lineList[static_cast<std::size_t>(glyph.line)].x;
        }
        glyph.x = px;
        glyph.y = baseline;
        if (singleLine && i < layout.extraCount())
            px += layout.extraAdvances()[i];
        if (glyph.visible)
            px += glyph.advance;
    }
    layout.clearDirty(TextLayout::DirtyPositions);
}

void TextLines::buildBatches(TextLayout& layout, renderer::Canvas& canvas) {
    if (layout.isDirty(TextLayout::DirtyPositions))
        updatePositions(layout);
    batches.clear();
    auto batchOf = [&](renderer::api::ITexture2D* texture) -> Batch& {
        for (Batch& batch : batches)
            if (batch.texture == texture)
                return batch;
        batches.push_back(Batch{nullptr, texture, 0});
        return batches.back();
    };
    const bool elided = ellipsisIndex != -1;
    for (const Glyph& glyph : glyphs)
        if (glyph.visible)
            ++batchOf(glyph.image).count;
    if (elided)
        ++batchOf(ellipsis.image).count;

    const float x = static_cast<float>(layout.x());
    const float y = static_cast<float>(layout.y());
    auto append = [&](renderer::canvas::QuadStream& stream, const Glyph& glyph) {
        renderer::canvas::TexturedQuad quad;
        quad.rect = movedBy(glyph.quad, x + static_cast<float>(glyph.x), y + static_cast<float>(glyph.y));
        quad.set0 = {
            static_cast<std::int16_t>(glyph.texCoords[0]), static_cast<std::int16_t>(glyph.texCoords[1]),
            static_cast<std::int16_t>(glyph.texCoords[2]), static_cast<std::int16_t>(glyph.texCoords[3])};
        stream.quads.push_back(quad);
    };
    for (Batch& batch : batches) {
        batch.stream = canvas.acquireQuadStream(batch.count);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (elided && static_cast<std::int32_t>(i) == ellipsisIndex && batch.texture == ellipsis.image)
                append(*batch.stream, ellipsis);
            if (glyphs[i].visible && glyphs[i].image == batch.texture)
                append(*batch.stream, glyphs[i]);
        }
    }
    layout.clearDirty(TextLayout::DirtyBatches);
}

} // namespace F2
