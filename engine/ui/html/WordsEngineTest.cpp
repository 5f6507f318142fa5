#include "engine/ui/html/WordsEngine.h"

#include "engine/renderer/text/MVFont.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/testing/LaidOutDocument.h"

#include <gtest/gtest.h>
#include <sstream>

namespace F2::html {
namespace {

class WordsEngine : public testing::LaidOutDocument {
protected:
    // The width the words of a text take on one line.
    float textWidth(const std::string& text) { return layOut(text)->root()->lines().front().width(); }
    static std::vector<std::string> markers(const TagBase& holder) {
        std::vector<std::string> texts;
        for (const Line& line : holder.lines()) {
            for (const LineItem& item : line.floatingItems())
                texts.push_back(static_cast<const TextBlock&>(*item.block).blockText());
        }
        return texts;
    }
};

TEST_F(WordsEngine, CollapsesWhitespaceAcrossTagsAndMarkersButNotInPre) {
    const struct {
        const char* html;
        std::vector<std::string> lines;
    } cases[] = {
        {"a <b> b</b>", {"a [b]|"}},
        {"a <span></span> b", {"a []b|"}},
        {"a <img src=x width=10> b", {"a <img> b|"}},
        {"<pre>a <b> b</b></pre>", {"<pre>|"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineTexts(*layOut(c.html)->root()), c.lines) << c.html;
    const auto document = layOut("<pre>a <b> b</b></pre>");
    EXPECT_EQ(lineTexts(*find(*document->root(), TagType::Pre)), (std::vector<std::string>{"a [ b]|"}));
}

TEST_F(WordsEngine, MovesWholeWordsToNewLinesAndLetsAnOverlongWordOverflowAlone) {
    const float width = textWidth("aaaa bbbb");
    const auto document = layOut("aaaa bbbb cc dddddddddddddddddddddddddddddd ee", width);
    const TagBase& root = *document->root();
    EXPECT_EQ(lineTexts(root),
              (std::vector<std::string>{"aaaa bbbb", " cc ", "dddddddddddddddddddddddddddddd", " ee|"}));
    EXPECT_EQ(root.lines()[1].items().front().block->rect()->width(), 0.0f)
        << "a space that starts a line stays, with no width once aligned";
    for (std::size_t i = 0; i < root.lines().size(); ++i) {
        const float right = root.lines()[i].contentRight();
        if (i == 2)
            EXPECT_GT(right, width) << "the long word overflows its line";
        else
            EXPECT_LE(right, width) << "line " << i;
    }
}

TEST_F(WordsEngine, BreakWordSplitsAtTheGlyphThatOverflows) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const float width = textWidth("abcdefghij");
    const auto document = layOut("<div style='word-wrap:break-word'>ab " + word +
                                     "</div><div style='word-wrap:break-word'>ab cd</div>",
                                 width);
    const TagBase& div = *find(*document->root(), TagType::Div);
    const auto lines = lineTexts(div);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ab ") << "the word does not fit the rest of the line: it starts on a new one";
    std::string joined;
    for (std::size_t i = 1; i < div.lines().size(); ++i) {
        const Line& line = div.lines()[i];
        ASSERT_EQ(line.items().size(), 1u);
        const auto& piece = static_cast<const TextBlock&>(*line.items().front().block);
        joined += piece.blockText();
        EXPECT_LE(piece.rect()->right(), width) << "line " << i;
        if (piece.lastGlyph() < piece.word()->lastGlyphIndex()) {
            const float next =
                piece.word()->glyphs()[static_cast<std::size_t>(piece.lastGlyph() + 1)].advance;
            EXPECT_GT(piece.rect()->right() + next, width)
                << "line " << i << " ends at the last glyph that fits";
        }
    }
    EXPECT_EQ(joined, word);
    EXPECT_EQ(lineTexts(*tags(*document->root())[1]), (std::vector<std::string>{"ab cd|"}))
        << "a word that fits the rest of the line stays whole";
}

TEST_F(WordsEngine, APendingBeginMarkerCountsInTheFitTestOfWholeWords) {
    const float width = textWidth("aaa bbb") + 1.0f;
    EXPECT_EQ(lineTexts(*layOut("aaa <span>bbb</span>", width)->root()),
              (std::vector<std::string>{"aaa [bbb]|"}));
    EXPECT_EQ(lineTexts(*layOut("aaa <span style='padding-left:10px'>bbb</span>", width)->root()),
              (std::vector<std::string>{"aaa ", "[bbb]|"}));
    // Split placement puts the marker on the line first and fits the word after it.
    const auto split = layOut(
        "<div style='word-wrap:break-word'>aaa <span style='padding-left:10px'>bbb</span></div>", width);
    EXPECT_EQ(lineTexts(*find(*split->root(), TagType::Div)), (std::vector<std::string>{"aaa [", "bbb]|"}));
}

TEST_F(WordsEngine, HangsListMarkersLeftOfTheLineWhereAnItemsTextStarts) {
    const auto document =
        layOut("<ul><li>one two</li><li><img src=x></li><li><p>para</p></li><li>a <b>b</b></li>"
               "</ul><ol><li>x</li><li>y</li><li>z</li></ol><div><li>loose</li></div>");
    const auto items = [&](std::int32_t list) { return tags(*find(*document->root(), list)); };
    const auto bullets = items(TagType::Ul);
    ASSERT_EQ(bullets.size(), 4u);
    EXPECT_EQ(markers(*bullets[0]), (std::vector<std::string>{"\u2022 "}));
    const Line& first = bullets[0]->lines().front();
    const BlockBase& marker = *first.floatingItems().front().block;
    EXPECT_FLOAT_EQ(marker.rect()->right(), first.x()) << "it ends where the line starts";
    EXPECT_GT(marker.rect()->width(), 0.0f);
    EXPECT_EQ(marker.parentBlock(), tags(*bullets[0])[0]) << "placed by the text";
    EXPECT_EQ(first.floatingItems().front().container, bullets[0]) << "drawn in the item's colour and font";
    EXPECT_FLOAT_EQ(first.width(), first.usedWidth()) << "it takes no width in the line";

    EXPECT_EQ(markers(*bullets[1]), (std::vector<std::string>{"\u2022 "}))
        << "an image only: placed at the finish";
    EXPECT_EQ(bullets[1]->lines().front().floatingItems().front().block->parentBlock(), bullets[1]);
    EXPECT_TRUE(markers(*bullets[2]).empty()) << "the text's line holder is the p";
    EXPECT_TRUE(markers(*find(*bullets[2], TagType::P)).empty());
    EXPECT_EQ(markers(*bullets[3]), (std::vector<std::string>{"\u2022 ", "\u2022 "}))
        << "each text starting on the line adds one, at the same place";

    std::vector<std::string> numbers;
    for (const TagBase* item : items(TagType::Ol)) {
        for (const std::string& text : markers(*item))
            numbers.push_back(text);
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1. ", "2. ", "3. "}));
    EXPECT_EQ(markers(*tags(*find(*document->root(), TagType::Div))[0]),
              (std::vector<std::string>{"\u2022 "}));
}

TEST_F(WordsEngine, MeasuresGlyphAdvancesWithKerningAndTheFontsLineHeight) {
    FontSettings settings;
    settings.setInitialSize(-20.0f, FontSizeUnit::Px);
    const std::shared_ptr<MVFont> font = settings.font();
    ASSERT_TRUE(font);
    const auto word = makeWord("AVA");
    measureWord(*word, *font, -20.0f);
    const auto& glyphs = word->glyphs();
    float sum = 0.0f;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        float expected = font->glyph(glyphs[i].codePoint, 20).advance;
        if (i + 1 < glyphs.size())
            expected += font->kerning(glyphs[i].codePoint, glyphs[i + 1].codePoint, -20.0f);
        EXPECT_FLOAT_EQ(glyphs[i].advance, expected) << i;
        sum += glyphs[i].advance;
    }
    EXPECT_FLOAT_EQ(word->rect()->width(), sum);
    EXPECT_FLOAT_EQ(word->rect()->height(), font->metrics(20).height);
    EXPECT_GT(sum, 20.0f);
}

TEST_F(WordsEngine, KeepsAWordsMeasureOnlyWhileItsFontSizeAndGlyphsStay) {
    // A planted advance shows whether the next layout measured the word again.
    constexpr float kPlanted = 999.0f;
    const struct {
        const char* change;
        float fontSize;
        bool bold;
        float renderScale;
        bool measuresAgain;
    } cases[] = {
        {"nothing", -16.0f, false, 1.0f, false},
        {"the font size", -24.0f, false, 1.0f, true},
        {"the face", -16.0f, true, 1.0f, true},
        {"the render scale", -16.0f, false, 2.0f, true},
    };
    for (const auto& c : cases) {
        const auto document = layOut("<span>wave</span>");
        TagBase& span = *find(*document->root(), TagType::Span);
        auto& text = static_cast<TagText&>(*tags(span).front());
        const std::shared_ptr<MVFont> font = text.style()->font()->font();
        ASSERT_TRUE(font);
        const float scale = font->renderScale() > 0.0f ? font->renderScale() : 1.0f;
        font->setScale(scale);
        document->layout(300.0f, -16.0f);
        Word& word = *text.words().front();
        word.glyphs().front().advance = kPlanted;
        if (c.bold)
            span.style()->font()->parseWeight("bold");
        font->setScale(scale * c.renderScale);
        document->layout(300.0f, c.fontSize);
        EXPECT_EQ(word.glyphs().front().advance != kPlanted, c.measuresAgain) << c.change;
        if (c.measuresAgain) {
            const auto fresh = makeWord("wave");
            measureWord(*fresh, *text.style()->font()->font(), text.style()->font()->size());
            EXPECT_FLOAT_EQ(word.rect()->width(), fresh->rect()->width()) << c.change;
        }
        font->setScale(scale);
    }
    const auto document = layOut("<span>two</span>");
    auto& laidOut = static_cast<TagText&>(*tags(*find(*document->root(), TagType::Span)).front());
    laidOut.setText("three");
    document->layout(300.0f, -16.0f);
    EXPECT_GT(laidOut.words().front()->rect()->width(), 0.0f) << "new words are measured";
}

TEST_F(WordsEngine, ALayoutAgainPlacesAsANewOneAndLeavesBlocksHeldElsewhereAsTheyWere) {
    using Held = std::vector<std::pair<std::weak_ptr<TextBlock>, std::shared_ptr<BlockRect>>>;
    // Text, rectangle, line, width and selection of each block.
    const auto describe = [](const Held& blocks) {
        std::vector<std::string> out;
        for (const auto& [weak, rect] : blocks) {
            const auto block = weak.lock();
            std::ostringstream line;
            line << block->blockText() << ' ' << rect->x() << ',' << rect->y() << ' ' << rect->width() << 'x'
                 << rect->height() << ' ' << block->lineTop() << '+' << block->lineHeight() << ' '
                 << block->width() << ' ' << block->isSelected() << block->isSelectable();
            out.push_back(line.str());
        }
        return out;
    };
    const auto placed = [&](const Layout& document) {
        Held blocks;
        document.collectTextBlocks(blocks);
        return describe(blocks);
    };
    const std::string html = "<p>alpha <b>beta gamma</b> delta</p><ul><li>one two three</li></ul>"
                             "<div style='word-wrap:break-word'>abcdefghijklmnopqrstuvwxyz end</div>";
    const auto document = layOut(html, 400.0f);
    const std::vector<std::string> before = placed(*document);
    Held held;
    document->collectTextBlocks(held);
    held.resize(held.size() / 2);
    std::vector<BlockRect> heldRects;
    for (const auto& pair : held)
        heldRects.push_back(*pair.second);
    document->layout(120.0f, -16.0f);
    EXPECT_EQ(placed(*document), placed(*layOut(html, 120.0f)));
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_TRUE(held[i].first.expired()) << "a block whose rectangle is held elsewhere is let go, " << i;
        EXPECT_EQ(held[i].second->x(), heldRects[i].x()) << i;
        EXPECT_EQ(held[i].second->y(), heldRects[i].y()) << i;
        EXPECT_EQ(held[i].second->width(), heldRects[i].width()) << i;
    }
    held.clear();
    document->layout(400.0f, -16.0f);
    EXPECT_EQ(placed(*document), before);
}

TEST_F(WordsEngine, ASizeOfNoPixelMeasuresToNothing) {
    const auto document = layOut("<span style='font-size:1%'>tiny</span> ok");
    const TagBase& root = *document->root();
    EXPECT_EQ(lineTexts(root), (std::vector<std::string>{"[tiny] ok|"}));
    EXPECT_EQ(root.lines().front().items()[1].block->rect()->width(), 0.0f);
    EXPECT_GT(root.lines().front().width(), 0.0f);
}

TEST_F(WordsEngine, PlacesNothingForAnEmptyTextOrOneWithoutParent) {
    TagText empty(TagType::Text, "");
    placeWords(empty);
    EXPECT_TRUE(empty.textBlocks().empty());
    EXPECT_TRUE(m_log.errors().empty());

    auto alone = std::make_shared<TagText>(TagType::Text, "a b");
    placeWords(*alone);
    EXPECT_TRUE(alone->textBlocks().empty());
    EXPECT_EQ(m_log.errors(), (std::vector<std::string>{"Root block is unsupported in words engine!"}));
}

} // namespace
} // namespace F2::html
