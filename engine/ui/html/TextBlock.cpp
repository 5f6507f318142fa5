#include "engine/ui/html/TextBlock.h"

#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/Word.h"

#include <algorithm>
#include <cmath>

namespace F2::html {

TextBlock::TextBlock(std::shared_ptr<Word> word, std::int32_t firstGlyph, std::int32_t lastGlyph,
                     float lineTop, const std::shared_ptr<BlockBase>& parent)
    : BlockBase(BlockType::TextBlock, RectKind::Shared)
    , m_firstGlyph(firstGlyph)
    , m_lastGlyph(lastGlyph)
    , m_word(std::move(word)) {
    init(lineTop, parent);
    m_rect->setWidth(m_width);
}

TextBlock::TextBlock(std::shared_ptr<Word> word, float lineTop, const std::shared_ptr<BlockBase>& parent)
    : BlockBase(BlockType::TextBlock, RectKind::Shared)
    , m_firstGlyph(0)
    , m_lastGlyph(word->lastGlyphIndex())
    , m_word(std::move(word)) {
    init(lineTop, parent);
}

TextBlock::~TextBlock() = default;

void TextBlock::reset(std::shared_ptr<Word> word, std::int32_t firstGlyph, std::int32_t lastGlyph,
                      float lineTop, const std::shared_ptr<BlockBase>& parent) {
    clear(std::move(word), firstGlyph, lastGlyph);
    init(lineTop, parent);
    m_rect->setWidth(m_width);
}

void TextBlock::reset(std::shared_ptr<Word> word, float lineTop, const std::shared_ptr<BlockBase>& parent) {
    const std::int32_t last = word->lastGlyphIndex();
    clear(std::move(word), 0, last);
    init(lineTop, parent);
}

void TextBlock::clear(std::shared_ptr<Word> word, std::int32_t firstGlyph, std::int32_t lastGlyph) {
    m_children.clear();
    m_rect->copyFrom(BlockRect());
    m_lineTop = 0.0f;
    m_lineHeight = 0.0f;
    m_ownLineHeight = 0.0f;
    m_selected = false;
    m_selectable = true;
    m_firstGlyph = firstGlyph;
    m_lastGlyph = lastGlyph;
    m_word = std::move(word);
    m_width = 0.0f;
}

void TextBlock::init(float lineTop, const std::shared_ptr<BlockBase>& parent) {
    m_parent = parent;
    m_rect->copyFrom(*m_word->rect());
    m_lineTop = lineTop;
    bool anySelected = false;
    const auto& glyphs = m_word->glyphs();
    for (std::int32_t i = m_firstGlyph; i <= m_lastGlyph && i < static_cast<std::int32_t>(glyphs.size());
         ++i) {
        m_width += glyphs[static_cast<std::size_t>(i)].advance;
        anySelected = anySelected || glyphs[static_cast<std::size_t>(i)].selected != 0;
    }
    m_selected = anySelected;
    // The parent in hand spares locking the link just set.
    placeUnder(parent.get(), parent ? parent->ownLineHeight() : 0.0f);
}

void TextBlock::place(float lineHeight) {
    placeUnder(parentBlock(), lineHeight);
}

void TextBlock::placeUnder(const BlockBase* parent, float lineHeight) {
    const float height = m_rect->height();
    std::int32_t alignment = VerticalAlignment::Middle;
    if (const TagBase* tag = asTag(parent))
        alignment = tag->style()->verticalAlign()->value();
    if (alignment == VerticalAlignment::Top)
        m_rect->setY(m_lineTop);
    else if (alignment == VerticalAlignment::Bottom)
        m_rect->setY(m_lineTop + lineHeight - height);
    else
        m_rect->setY(m_lineTop + (lineHeight - height) / 2.0f);
    m_lineHeight = lineHeight;
}

std::string TextBlock::blockText() const {
    return m_word->textOfGlyphs(m_firstGlyph, m_lastGlyph);
}

float TextBlock::roundedX() const {
    return std::round(m_rect->x());
}

float TextBlock::roundedY() const {
    return std::round(m_rect->y());
}

void TextBlock::setSelected(bool selected) {
    if (!m_selectable)
        return;
    m_selected = selected;
    m_word->setGlyphsSelected(m_firstGlyph, m_lastGlyph, selected);
}

void TextBlock::selectWithin(const SelectionRect& selection) {
    if (!m_selectable || selection.isTiny())
        return;
    if (!selection.covers(lineBox())) {
        setSelected(false);
        return;
    }
    if (m_lineTop >= selection.top() && lineBottom() <= selection.bottom()) {
        setSelected(true);
        return;
    }
    auto& glyphs = m_word->glyphs();
    float x = roundedX();
    bool anySelected = false;
    for (std::int32_t i = m_firstGlyph; i <= m_lastGlyph && i < static_cast<std::int32_t>(glyphs.size());
         ++i) {
        Glyph& glyph = glyphs[static_cast<std::size_t>(i)];
        const bool covered = selection.covers(BlockRect(x, m_lineTop, glyph.advance, m_lineHeight));
        glyph.selected = covered ? 1 : 0;
        anySelected = anySelected || covered;
        x += glyph.advance;
    }
    m_selected = anySelected;
}

std::pair<std::int32_t, std::int32_t> TextBlock::selectedRun() const {
    const auto& glyphs = m_word->glyphs();
    const std::int32_t last = std::min(m_lastGlyph, m_word->lastGlyphIndex());
    std::int32_t first = m_firstGlyph;
    while (first <= last && glyphs[static_cast<std::size_t>(first)].selected == 0)
        ++first;
    if (first > last)
        return {-1, -1};
    std::int32_t end = first;
    while (end + 1 <= last && glyphs[static_cast<std::size_t>(end + 1)].selected != 0)
        ++end;
    return {first, end};
}

std::shared_ptr<BlockRect> TextBlock::selectionRect() const {
    const auto [first, end] = selectedRun();
    if (first < 0)
        return std::make_shared<BlockRect>();
    if (m_word->isWhitespace()) {
        if (m_word->glyphs().front().selected == 0)
            return std::make_shared<BlockRect>();
        return std::make_shared<BlockRect>(roundedX(), m_lineTop, m_rect->width(), m_lineHeight);
    }
    const auto& glyphs = m_word->glyphs();
    float x = roundedX();
    for (std::int32_t i = m_firstGlyph; i < first; ++i)
        x += glyphs[static_cast<std::size_t>(i)].advance;
    float width = 0.0f;
    for (std::int32_t i = first; i <= end; ++i)
        width += glyphs[static_cast<std::size_t>(i)].advance;
    return std::make_shared<BlockRect>(x, m_lineTop, width, m_lineHeight);
}

std::string TextBlock::selectedText() const {
    const auto [first, end] = selectedRun();
    if (first < 0)
        return {};
    if (m_word->isWhitespace())
        return m_word->glyphText(m_firstGlyph);
    return m_word->textOfGlyphs(first, end);
}

} // namespace F2::html
