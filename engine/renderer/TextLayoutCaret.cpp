// Caret placement, hit testing and selection geometry of TextLayout.
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/text/MVFont.h"

#include <algorithm>
#include <cmath>

namespace F2 {
namespace {

// Rounded to the nearest integer; 0 for a value that is not finite or lies outside the 32-bit range.
std::int32_t roundedCoordinate(float value) {
    const float r = std::round(value);
    if (!std::isfinite(r) || r >= 2147483648.0f || r < -2147483648.0f)
        return 0;
    return static_cast<std::int32_t>(r);
}

} // namespace

namespace {

// The whole text counts as right-to-left when its one glyph is, or when its first source position lies after
// its last.
bool wholeTextRightToLeft(const TextLines& lines) {
    if (lines.sourceIndex.size() == 1)
        return !lines.direction.empty() && lines.direction[0] == MVFont::kRightToLeft;
    return lines.sourceIndex.size() > 1 && lines.sourceIndex.front() > lines.sourceIndex.back();
}

} // namespace

std::int32_t TextLayout::glyphToSource(std::int32_t glyph) const {
    const auto& index = lines.sourceIndex;
    if (index.empty())
        return glyph;
    if (glyph >= 0 && static_cast<std::size_t>(glyph) < index.size())
        return index[static_cast<std::size_t>(glyph)];
    return wholeTextRightToLeft(lines) ? 0 : lines.effectiveText.length();
}

std::int32_t TextLayout::sourceToGlyph(std::int32_t position) const {
    const auto& index = lines.sourceIndex;
    if (index.empty())
        return position;
    const auto n = static_cast<std::int32_t>(index.size());
    if (wholeTextRightToLeft(lines)) {
        for (std::int32_t i = n - 1; i >= 0; --i)
            if (index[static_cast<std::size_t>(i)] == position)
                return i;
        for (std::int32_t i = 0; i < n; ++i)
            if (index[static_cast<std::size_t>(i)] < position)
                return i;
        return 0;
    }
    for (std::int32_t i = 0; i < n; ++i)
        if (index[static_cast<std::size_t>(i)] == position)
            return i;
    for (std::int32_t i = 0; i < n; ++i)
        if (index[static_cast<std::size_t>(i)] > position)
            return i;
    return static_cast<std::int32_t>(lines.shapedText.size());
}

std::int32_t TextLayout::lastGlyphOfLine(std::int32_t line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= lines.lineList.size())
        return 0;
    auto g = static_cast<std::size_t>(lines.lineList[static_cast<std::size_t>(line)].firstGlyph);
    while (g + 1 < lines.glyphs.size() && lines.glyphs[g + 1].line == line)
        ++g;
    return static_cast<std::int32_t>(g);
}

std::int32_t TextLayout::glyphIndexAt(PointF point) {
    if (isDirty(DirtyPositions))
        lines.updatePositions(*this);
    const auto& glyphs = lines.glyphs;
    const std::int32_t px = roundedCoordinate(point.x) - m_x;
    const std::int32_t ry = roundedCoordinate(point.y) - m_verticalOffset - m_y;
    if (glyphs.empty() || lines.lineList.empty())
        return 0;
    // With a line height of 0 (no metrics) every point is on the first line.
    std::int32_t l = lines.lineHeight != 0 ? ry / lines.lineHeight : 0;
    l = std::clamp<std::int32_t>(l, 0, static_cast<std::int32_t>(lines.lineList.size()) - 1);
    const TextLines::Line& line = lines.lineList[static_cast<std::size_t>(l)];
    const auto n = static_cast<std::int32_t>(glyphs.size());
    const auto first = static_cast<std::int32_t>(line.firstGlyph);
    auto glyph = [&](std::int32_t i) -> const TextLines::Glyph& {
        return glyphs[static_cast<std::size_t>(i)];
    };

    if (px <= line.x) {
        // A space hidden at the start of a wrapped line keeps its advance but takes no room.
        for (std::int32_t j = first; j < n && glyph(j).line == l; ++j)
            if (glyph(j).advance > 0 && glyph(j).visible)
                return j;
        return first;
    }
    if (static_cast<std::int64_t>(px) >= static_cast<std::int64_t>(line.x) + line.width)
        return lastGlyphOfLine(l) + 1;
    for (std::int32_t j = first; j < n; ++j) {
        if (glyph(j).line != l) {
            const auto& previous = glyph(j - 1);
            return px <= previous.x + previous.advance / 2 ? j - 1 : j;
        }
        if (glyph(j).x >= px) {
            std::int32_t referenceX = line.x;
            std::int32_t referenceAdvance = glyph(j).advance;
            if (j > 0 && glyph(j - 1).line == l) {
                referenceX = glyph(j - 1).x;
                referenceAdvance = glyph(j - 1).advance;
            }
            const std::int32_t r =
                static_cast<std::size_t>(j) < lines.direction.size() &&
                        lines.direction[static_cast<std::size_t>(j)] == MVFont::kRightToLeft
                    ? 1
                    : 0;
            const auto half = static_cast<std::int32_t>(static_cast<std::uint32_t>(referenceAdvance) / 2);
            return px > referenceX + half ? j - r : j - r - 1;
        }
    }
    const auto& last = glyph(n - 1);
    return px > last.x + last.advance / 2 ? n : n - 1;
}

std::int32_t TextLayout::sourcePositionAt(PointF point) {
    return glyphToSource(glyphIndexAt(point));
}

TextLayout::PointF TextLayout::caretPosition(std::int32_t position) {
    if (isDirty(DirtyPositions))
        lines.updatePositions(*this);
    const float lineHeight = static_cast<float>(lines.lineHeight);
    if (lines.effectiveText.isEmpty()) {
        const float boxWidth = m_box.right - m_box.left;
        const float boxHeight = m_box.bottom - m_box.top;
        float x = m_box.left;
        if (m_horizontalAlignment == AlignCenter)
            x = m_box.left + boxWidth * 0.5f;
        else if (m_horizontalAlignment == AlignRight)
            x = m_box.left + boxWidth - 1.0f;
        float y = m_box.top;
        if (m_verticalAlignment == AlignMiddle)
            y = m_box.top + (boxHeight - lineHeight) * 0.5f;
        else if (m_verticalAlignment == AlignBottom)
            y = m_box.top + (boxHeight - lineHeight);
        return {x, y};
    }
    const auto& glyphs = lines.glyphs;
    const auto& direction = lines.direction;
    if (glyphs.empty())
        return {static_cast<float>(m_x), static_cast<float>(m_y - lines.ascender)};
    const auto n = static_cast<std::int32_t>(glyphs.size());
    const std::int32_t g = std::min(sourceToGlyph(position), n);
    std::int32_t cx = 0, cy = 0;
    if (g <= 0) {
        cx = glyphs[0].x;
        cy = glyphs[0].y;
        if (!direction.empty() && direction[0] == MVFont::kRightToLeft &&
            position != lines.effectiveText.length())
            cx += glyphs[0].advance;
    } else {
        const auto& previous = glyphs[static_cast<std::size_t>(g - 1)];
        cx = previous.x + (previous.visible ? previous.advance : 0);
        cy = previous.y;
        if (static_cast<std::int32_t>(direction.size()) >= g &&
            direction[static_cast<std::size_t>(g - 1)] == MVFont::kRightToLeft && g < n)
            cx += glyphs[static_cast<std::size_t>(g)].advance;
    }
    return {static_cast<float>(m_x + cx), static_cast<float>(m_y + cy - lines.ascender)};
}

void TextLayout::selectionRects(std::int32_t start, std::int32_t length, std::vector<SelectionRect>& out) {
    out.clear();
    if (isDirty(DirtyPositions))
        lines.updatePositions(*this);
    const auto& glyphs = lines.glyphs;
    if (glyphs.empty())
        return;
    const auto n = static_cast<std::int32_t>(glyphs.size());
    const std::int32_t a = sourceToGlyph(start);
    const std::int32_t b = sourceToGlyph(start + length);
    std::int32_t first = 0, count = 0;
    if (wholeTextRightToLeft(lines)) {
        if (start + length >= n) {
            first = 0;
            count = a + 1;
        } else {
            first = std::min(b + 1, n - 1);
            count = a - b;
        }
    } else {
        first = std::min(a, n - 1);
        count = std::min(b - a, n - first);
    }
    first = std::clamp(first, 0, n - 1);
    const std::int32_t last = first + count - 1;
    std::int32_t lastVisible = first;
    const std::int32_t firstLine = glyphs[static_cast<std::size_t>(first)].line;
    std::int32_t lastLine = firstLine;
    for (std::int32_t i = first; i <= last && i < n; ++i) {
        if (glyphs[static_cast<std::size_t>(i)].visible) {
            lastVisible = i;
            lastLine = glyphs[static_cast<std::size_t>(i)].line;
        }
    }
    for (std::int32_t l = firstLine; l <= lastLine; ++l) {
        if (l < 0 || static_cast<std::size_t>(l) >= lines.lineList.size())
            continue;
        const std::int32_t s =
            l == firstLine
                ? first
                : static_cast<std::int32_t>(lines.lineList[static_cast<std::size_t>(l)].firstGlyph);
        const std::int32_t e = l == lastLine ? lastVisible : lastGlyphOfLine(l);
        const auto& sg = glyphs[static_cast<std::size_t>(s)];
        const auto& eg = glyphs[static_cast<std::size_t>(e)];
        SelectionRect rect;
        rect.line = l;
        rect.firstGlyph = s;
        rect.lastGlyph = e;
        rect.left = m_x + sg.x;
        rect.top = m_y + sg.y - lines.ascender;
        rect.right = m_x + eg.x + eg.advance;
        if (rect.right == rect.left)
            rect.right += lines.spaceWidth;
        rect.bottom = rect.top + lines.lineHeight;
        out.push_back(rect);
    }
}

bool TextLayout::isRightToLeftAt(std::int32_t position) const {
    const std::int32_t g = sourceToGlyph(position);
    return g >= 0 && static_cast<std::size_t>(g) < lines.direction.size() &&
           lines.direction[static_cast<std::size_t>(g)] == MVFont::kRightToLeft;
}

bool TextLayout::containsSourcePosition(std::int32_t position) const {
    return lines.sourceIndex.empty() ||
           std::find(lines.sourceIndex.begin(), lines.sourceIndex.end(), position) != lines.sourceIndex.end();
}

} // namespace F2
