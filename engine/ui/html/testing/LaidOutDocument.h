#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/html/InlineSpace.h"
#include "engine/ui/html/TagTables.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/testing/DocumentFixture.h"

#include <memory>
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
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* device = m_gpu.device();
        MVRenderer::setDeviceSource([device] { return device; });
    }
    void TearDown() override {
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        m_fonts.reset();
    }

    // Built and laid out at the width with the base font size (negative: pixels).
    std::shared_ptr<Layout> layOut(const std::string& html, float width = 300.0f, float fontSize = -16.0f) {
        std::shared_ptr<Layout> document = build(html);
        if (document)
            document->layout(width, fontSize);
        return document;
    }

    static std::vector<std::string> lineTexts(const TagBase& holder) { return testing::lineTexts(holder); }

    renderer::testing::HeadlessDevice m_gpu;
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
};

} // namespace F2::html::testing
