#pragma once

#include "engine/renderer/testing/HeadlessRenderer.h"
#include "engine/ui/html/InlineSpace.h"
#include "engine/ui/html/TagTables.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/testing/DocumentFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2::html::testing {

// Each line of the holder as its items' texts: words as they read (a whitespace word as its character),
// "[" and "]" for the begin and end markers of inline tags, "<name>" for tags, "|" after a Break item.
inline std::vector<std::string> lineTexts(const TagBase& holder) {
    std::vector<std::string> texts;
    for (const Line& line : holder.lines()) {
        std::string text;
        for (const LineItem& item : line.items()) {
            const BlockBase& block = *item.block;
            if (block.type() == BlockType::TextBlock) {
                const auto& piece = static_cast<const TextBlock&>(block);
                text += piece.word()->isWhitespace() ? piece.word()->glyphText(piece.firstGlyph())
                                                     : piece.blockText();
            } else if (block.type() == BlockType::InlineSpace) {
                text += static_cast<const InlineSpace&>(block).kind() == InlineSpace::Kind::Begin ? "[" : "]";
            } else if (const TagBase* tag = asTag(&block)) {
                text += "<" + tagName(tag->tagType()) + ">";
            }
            if (item.kind == LineItem::Kind::Break)
                text += "|";
        }
        texts.push_back(text);
    }
    return texts;
}

// Documents built from HTML and laid out with the program's packed faces on the headless device, as an
// HTML view lays them out. Skips without OpenGL.
class LaidOutDocument : public DocumentFixture {
protected:
    void SetUp() override {
        m_renderer.emplace();
        if (!m_renderer->available())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    void TearDown() override { m_renderer.reset(); }

    // Built and laid out at the width with the base font size (negative: pixels).
    std::shared_ptr<Layout> layOut(const std::string& html, float width = 300.0f, float fontSize = -16.0f) {
        std::shared_ptr<Layout> document = build(html);
        if (document)
            document->layout(width, fontSize);
        return document;
    }

    static std::vector<std::string> lineTexts(const TagBase& holder) { return testing::lineTexts(holder); }

    std::optional<renderer::testing::HeadlessRenderer> m_renderer;
};

} // namespace F2::html::testing
