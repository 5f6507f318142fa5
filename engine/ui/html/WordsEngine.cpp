#include "engine/ui/html/WordsEngine.h"

#include "engine/base/Logger.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/LineLayout.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/WordSettings.h"

namespace F2::html {

namespace {

constexpr const char* kNoFont = "Unable to get font for text tag!";

void putOnLine(TextBlock& block, const Line& line) {
    block.setLineTop(line.y());
    block.rect()->setY(line.y());
    block.rect()->setX(line.right());
}

// Glyphs first..last of the word as a text block at the end of the holder's last line.
void placePiece(TagText& text, const std::shared_ptr<Word>& word, std::int32_t first, std::int32_t last,
                TagBase& holder, TagBase* container) {
    Line& line = *holder.lastLine();
    auto block = text.makeTextBlock(word, first, last, line.y(), text.parent());
    putOnLine(*block, line);
    line.addItem({block, container, LineItem::Kind::Normal});
    text.addTextBlock(std::move(block));
}

// Nothing, or a single whitespace word: a line a word may overflow rather than leave.
bool holdsAtMostOneBlank(const Line& line) {
    const auto& items = line.items();
    if (items.empty())
        return true;
    if (items.size() != 1 || items.front().block->type() != BlockType::TextBlock)
        return false;
    return static_cast<const TextBlock&>(*items.front().block).word()->isWhitespace();
}

// The last item that is not a marker is a whitespace word: a following whitespace word would add a
// second gap.
bool endsWithBlank(const Line& line) {
    if (line.width() <= 0.0f || line.height() <= 0.0f)
        return false;
    const auto& items = line.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const BlockBase& block = *it->block;
        if (block.type() == BlockType::InlineSpace)
            continue;
        return block.type() == BlockType::TextBlock &&
               static_cast<const TextBlock&>(block).word()->isWhitespace();
    }
    return false;
}

bool ownsWords(const BlockBase& block) {
    if (block.type() == BlockType::TagText && !static_cast<const TagText&>(block).words().empty())
        return true;
    for (const auto& child : block.children()) {
        if (ownsWords(*child))
            return true;
    }
    return false;
}

void placeWhole(TagText& text, const std::shared_ptr<Word>& word, TagBase& holder, TagBase* container) {
    Line* line = holder.lastLine();
    auto block = text.makeTextBlock(word, line->y(), text.parent());
    putOnLine(*block, *line);
    const float need = block->rect()->right() + holder.pendingInlineWidth();
    // A word longer than an empty line stays on it and overflows.
    if (line->limit() < need && !line->isEmpty() && !holdsAtMostOneBlank(*line))
        line = &holder.newLine();
    holder.beginInlineBlocks();
    line = holder.lastLine();
    putOnLine(*block, *line);
    line->addItem({block, container, LineItem::Kind::Normal});
    text.addTextBlock(std::move(block));
}

void placeSplit(TagText& text, const std::shared_ptr<Word>& word, TagBase& holder, TagBase* container) {
    if (word->hasNoGlyphs())
        return;
    holder.beginInlineBlocks();
    const Line* line = holder.lastLine();
    float x = line->right();
    if (!line->isEmpty() && word->rect()->width() + x > line->limit()) {
        line = &holder.newLine();
        x = line->right();
    }
    const auto& glyphs = word->glyphs();
    std::int32_t start = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(glyphs.size()); ++i) {
        const float advance = glyphs[static_cast<std::size_t>(i)].advance;
        // A single glyph wider than the rest of a line stays and overflows.
        if (x + advance > line->limit() && start != i) {
            placePiece(text, word, start, i - 1, holder, container);
            line = &holder.newLine();
            start = i;
            x = line->right();
        }
        x += advance;
    }
    placePiece(text, word, start, word->lastGlyphIndex(), holder, container);
}

bool splitsWords(const TagBase* container) {
    return container && container->style()->wordSettings()->value() == WordWrap::BreakWord;
}

void placeAllWords(TagText& text) {
    if (!text.parentBlock()) {
        getLogger().error("Root block is unsupported in words engine!");
        return;
    }
    placeListMarker(text);
    TagBase* holder = lineHolder(text);
    if (!holder)
        return;
    if (!holder->lastLine())
        holder->newLine();
    const bool keepsBlanks = text.isInsidePre();
    TagBase* container = inlineContainer(text);
    const bool split = splitsWords(container);
    for (const auto& word : text.words()) {
        if (!keepsBlanks && word->isWhitespace() && endsWithBlank(*holder->lastLine()))
            continue;
        if (split)
            placeSplit(text, word, *holder, container);
        else
            placeWhole(text, word, *holder, container);
    }
}

} // namespace

bool TagText::Measure::operator==(const Measure& other) const {
    // Owners compare equal only for the same font object, even after it is gone and its address reused.
    return !font.owner_before(other.font) && !other.font.owner_before(font) && size == other.size &&
           pixels == other.pixels && glyphGeneration == other.glyphGeneration &&
           hintRevision == other.hintRevision;
}

TagText::Measure TagText::measureOf(const std::shared_ptr<MVFont>& font, float size) {
    const FontFace* face = font->face();
    return {font, size, font->pixelSize(size), MVFont::glyphCacheGeneration(),
            face ? face->hintDeltaRevision() : 0u};
}

void TagText::prepareWords() {
    const FontSettings& settings = *style()->font();
    const std::shared_ptr<MVFont> font = settings.font();
    if (!font) {
        getLogger().error(kNoFont);
        return;
    }
    const Measure before = measureOf(font, settings.size());
    if (m_measured && m_measure == before)
        return;
    for (const auto& word : m_words)
        measureWord(*word, *font, settings.size());
    // Glyphs rendered while measuring may change the kerning of words measured before them: such a measure is
    // taken again next time.
    m_measure = before;
    m_measured = measureOf(font, settings.size()) == before;
}

void measureWord(Word& word, MVFont& font, float size) {
    const std::uint32_t pixels = font.pixelSize(size);
    auto& glyphs = word.glyphs();
    float width = 0.0f;
    // A size that rounds to no pixel ("font-size: 1%") has no glyphs; the fonts' fallback chain must not be
    // asked for them.
    for (std::size_t i = 0; i < glyphs.size() && pixels == 0; ++i)
        glyphs[i].advance = 0.0f;
    for (std::size_t i = 0; i < glyphs.size() && pixels != 0; ++i) {
        float advance = font.glyph(glyphs[i].codePoint, pixels).advance;
        if (i + 1 < glyphs.size())
            advance += font.kerning(glyphs[i].codePoint, glyphs[i + 1].codePoint, size);
        glyphs[i].advance = advance;
        width += advance;
    }
    word.rect()->setWidth(width);
    word.rect()->setHeight(font.metrics(pixels).height);
}

void placeWords(TagText& text) {
    if (text.words().empty())
        return;
    text.prepareWords();
    text.recycleTextBlocks();
    placeAllWords(text);
    text.dropSpareBlocks();
}

void placeWord(TagText& text, const std::shared_ptr<Word>& word, TagBase& holder) {
    TagBase* container = inlineContainer(text);
    if (splitsWords(container))
        placeSplit(text, word, holder, container);
    else
        placeWhole(text, word, holder, container);
}

void placeListMarker(TagBase& tag) {
    TagBase* item = tag.tagType() == TagType::Li ? &tag : lineHolder(tag);
    if (!item || item->tagType() != TagType::Li)
        return;
    // A text of the item places the marker where it starts.
    if (item == &tag && ownsWords(tag))
        return;
    const FontSettings& settings = *tag.style()->font();
    const std::shared_ptr<MVFont> font = settings.font();
    if (!font) {
        getLogger().error(kNoFont);
        return;
    }
    const std::shared_ptr<Word>& marker = item->style()->list()->marker();
    if (!marker || marker->hasNoGlyphs())
        return;
    Line* line = item->lastLine();
    if (!line)
        line = &item->newLine();
    measureWord(*marker, *font, settings.size());
    auto block = std::make_shared<TextBlock>(marker, line->y(), tag.shared_from_this());
    putOnLine(*block, *line);
    // It hangs left of the line, taking no width in it.
    block->rect()->setX(line->x() - marker->rect()->width());
    line->addFloating({block, item, LineItem::Kind::Normal});
}

} // namespace F2::html
