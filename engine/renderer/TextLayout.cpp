#include "engine/renderer/TextLayout.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/MVLocalization.h"

#include <cmath>

namespace F2 {
namespace {

constexpr float kSizeEpsilon = 1.1920929e-7f; // 2^-22 halved: sizes closer than this are the same

} // namespace

TextLayout::TextLayout()
    : m_font(MVRenderer::instance()->getFont("default", 62.0f)) {}

TextLayout::~TextLayout() = default;

std::uint32_t TextLayout::pixelSize() const {
    return m_font ? m_font->pixelSize(m_fontSize) : 0;
}

void TextLayout::refreshBox() {
    m_box = {static_cast<float>(m_x), static_cast<float>(m_y),
             static_cast<float>(m_x) + static_cast<float>(m_width),
             static_cast<float>(m_y) + static_cast<float>(m_height)};
}

void TextLayout::setPosition(std::int32_t x, std::int32_t y) {
    if (x == m_x && y == m_y)
        return;
    m_x = x;
    m_y = y;
    lines.bounds = movedBy(lines.localBounds, static_cast<float>(x), static_cast<float>(y));
    refreshBox();
    markDirty(DirtyBatches);
}

void TextLayout::setSize(std::uint32_t width, std::uint32_t height) {
    if (width == m_width && height == m_height)
        return;
    if (m_width == 0 || m_height == 0)
        markDirty(FromLines);
    const bool widthChanged = width != m_width;
    const bool heightChanged = height != m_height;
    m_width = width;
    m_height = height;
    refreshBox();
    if (pending()) {
        markDirty(FromLines);
        return;
    }
    const bool rebreak = (m_multiLine ? lines.widestLine != width : lines.widestLine > width) ||
                         lines.ellipsisIndex != -1 || lines.textHeight > height;
    // The offsets of aligned lines were worked out from the old box, so any change of the aligned side moves
    // them, even when the box now fits the text exactly.
    const bool realign = (heightChanged && m_verticalAlignment != AlignTop) ||
                         (widthChanged && m_horizontalAlignment != AlignLeft);
    markDirty(rebreak ? FromLines : realign ? FromPositions : DirtyBatches);
}

void TextLayout::setWidth(std::uint32_t width) {
    if (width == m_width)
        return;
    if (m_width == 0)
        markDirty(FromLines);
    m_width = width;
    refreshBox();
    if (pending() || lines.widestLine > width || lines.ellipsisIndex != -1 ||
        (m_multiLine && lines.widestLine != width)) {
        markDirty(FromLines);
        return;
    }
    markDirty(m_horizontalAlignment != AlignLeft ? FromPositions : DirtyBatches);
}

void TextLayout::setHeight(std::uint32_t height) {
    if (height == m_height)
        return;
    if (m_height == 0)
        markDirty(FromLines);
    m_height = height;
    refreshBox();
    if (pending() || height < lines.textHeight) {
        markDirty(FromLines);
        return;
    }
    markDirty(m_verticalAlignment != AlignTop ? FromPositions : DirtyBatches);
}

void TextLayout::takeText(UString text) {
    if (text.length() > kMaxTextLength)
        text.resize(kMaxTextLength);
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_textKey.clear();
    markDirty(FromText);
}

void TextLayout::setText(UString&& text) {
    takeText(std::move(text));
}

void TextLayout::setTextCopy(const UString& text) {
    takeText(text);
}

void TextLayout::setTextKey(const std::string& key) {
    if (key == m_textKey)
        return;
    m_textKey = key;
    m_text.clear();
    markDirty(FromText);
}

void TextLayout::setFont(std::shared_ptr<MVFont> font) {
    if (font == m_font)
        return;
    m_font = std::move(font);
    markDirty(FromMetrics);
}

void TextLayout::setFontSize(float size) {
    if (std::fabs(size) < kSizeEpsilon || std::fabs(size - m_fontSize) <= kSizeEpsilon)
        return;
    if (m_font && m_font->pixelSize(size) == m_font->pixelSize(m_fontSize))
        return;
    m_fontSize = size;
    markDirty(FromMetrics);
}

void TextLayout::setHorizontalAlignment(std::int32_t alignment) {
    if (alignment == m_horizontalAlignment)
        return;
    m_horizontalAlignment = alignment;
    markDirty(FromPositions);
}

void TextLayout::setVerticalAlignment(std::int32_t alignment) {
    if (alignment == m_verticalAlignment)
        return;
    m_verticalAlignment = alignment;
    markDirty(FromPositions);
}

void TextLayout::setTextCase(std::int32_t textCase) {
    if (textCase == m_textCase)
        return;
    m_textCase = textCase;
    markDirty(FromText);
}

void TextLayout::setElisionMode(std::int32_t mode) {
    if (mode == m_elisionMode)
        return;
    m_elisionMode = mode;
    if (pending() || m_width < lines.widestLine || lines.ellipsisIndex != -1)
        markDirty(FromLines);
    if (mode != ElideNone) {
        lines.buildEllipsis(*this);
        if (isDirty(DirtyPositions))
            lines.updatePositions(*this);
    } else {
        lines.ellipsis.image = nullptr;
        elisionChanged.emit(false);
    }
}

void TextLayout::setFirstLineIndent(std::int32_t indent) {
    if (indent == m_firstLineIndent)
        return;
    m_firstLineIndent = indent;
    const bool overflows =
        !lines.lineList.empty() &&
        static_cast<std::int64_t>(m_width) < static_cast<std::int64_t>(indent) + lines.lineList[0].width;
    markDirty(pending() || overflows ? FromLines : FromPositions);
}

void TextLayout::setVerticalOffset(std::int32_t offset) {
    if (offset == m_verticalOffset)
        return;
    m_verticalOffset = offset;
    markDirty(FromPositions);
}

void TextLayout::setWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    if (m_multiLine && (pending() || m_width < lines.widestLine || lines.ellipsisIndex != -1))
        markDirty(FromLines);
}

void TextLayout::setMultiLine(bool multiLine) {
    if (multiLine == m_multiLine)
        return;
    m_multiLine = multiLine;
    if (pending() || lines.lineList.size() >= 2 || m_width < lines.widestLine || lines.ellipsisIndex != -1)
        markDirty(FromLines);
}

void TextLayout::setKerning(bool kerning) {
    if (kerning == m_kerning)
        return;
    m_kerning = kerning;
    markDirty(FromLines);
}

void TextLayout::setLineSpacing(float spacing) {
    if (!(spacing > 0.0f) || spacing == m_lineSpacing)
        return;
    m_lineSpacing = spacing;
    markDirty(DirtyMetrics);
}

void TextLayout::setExtraAdvances(const std::vector<std::int32_t>& advances) {
    if (advances.size() == m_extraCount &&
        std::equal(advances.begin(), advances.end(), m_extraAdvances.begin(),
                   m_extraAdvances.begin() + m_extraCount))
        return;
    m_extraAdvances = advances;
    m_extraCount = static_cast<std::uint32_t>(advances.size());
    markDirty(FromLines);
}

void TextLayout::assign(TextLayout& other) {
    setPosition(other.m_x, other.m_y);
    setSize(other.m_width, other.m_height);
    setHorizontalAlignment(other.m_horizontalAlignment);
    setVerticalAlignment(other.m_verticalAlignment);
    setTextCase(other.m_textCase);
    setElisionMode(other.m_elisionMode);
    setFirstLineIndent(other.m_firstLineIndent);
    setVerticalOffset(other.m_verticalOffset);
    setWordWrap(other.m_wordWrap);
    if (!other.m_textKey.empty()) {
        setTextKey(other.m_textKey);
    } else {
        if (other.isDirty(DirtyText))
            other.lines.prepareText(other);
        setTextCopy(other.lines.effectiveText);
    }
    setFont(other.m_font);
    setFontSize(other.m_fontSize);
    setMultiLine(other.m_multiLine);
    setLineSpacing(other.m_lineSpacing);
}

void TextLayout::refreshIfStale() {
    if (!m_textKey.empty() && MVLocalization::instance().revision() != lines.localizationGeneration)
        markDirty(FromText);
    const std::uint32_t generation = m_font ? MVFont::glyphCacheGeneration() : 0;
    if (generation != m_fontGeneration) {
        markDirty(FromMetrics);
        m_fontGeneration = generation;
    }
}

void TextLayout::update() {
    if (isDirty(DirtyPositions | DirtyLines | DirtyGlyphs | DirtyMetrics | DirtyText))
        lines.updatePositions(*this);
}

const std::vector<TextLines::Batch>& TextLayout::drawBatches(renderer::Canvas& canvas) {
    const std::uint32_t generation = m_font ? MVFont::glyphCacheGeneration() : 0;
    if (generation != m_fontGeneration) {
        markDirty(FromMetrics);
        m_fontGeneration = generation;
    }
    if (m_dirty != 0)
        lines.buildBatches(*this, canvas);
    return lines.batches;
}

bool TextLayout::isElided() {
    if (m_elisionMode == ElideNone)
        return false;
    if (isDirty(DirtyPositions))
        lines.updatePositions(*this);
    return lines.ellipsisIndex != -1;
}

bool TextLayout::hasMixedDirections() const {
    bool leftToRight = false, rightToLeft = false;
    for (std::int32_t d : lines.direction) {
        leftToRight |= d == MVFont::kLeftToRight;
        rightToLeft |= d == MVFont::kRightToLeft;
    }
    return leftToRight && rightToLeft;
}

} // namespace F2
