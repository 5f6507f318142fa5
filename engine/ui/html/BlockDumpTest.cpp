#include "engine/ui/html/BlockDump.h"

#include "engine/ui/html/InlineSpace.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/testing/DocumentFixture.h"
#include "engine/ui/html/testing/HandLaidTree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::html {
namespace {

class BlockDumpTest : public testing::DocumentFixture, protected testing::HandLaidTree {
protected:
    // What the dump wrote, without what building the document logged.
    template <class Dump> std::vector<std::string> written(Dump dump) {
        m_log.clear();
        dump();
        return m_log.errors();
    }
};

TEST_F(BlockDumpTest, TheParsedTreeOneRecordPerTagIndentedByLevel) {
    Parser parser(R"(<p title="t" style="color: red; font-weight: bold">Hi <b>there</b></p>)", true);
    const auto lines = written([&] { dumpTags(parser.root().get()); });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "  ID: 1; TAG: [] STYLE: [] ATTRIBUTES: [] BODY: []");
    // Entries come in the maps' order, blank-separated.
    const std::string p = lines[1];
    EXPECT_EQ(p.rfind(R"(    ID: 9; TAG: [<p title="t" style="color: red; font-weight: bold">] STYLE: [)", 0),
              0u)
        << p;
    EXPECT_TRUE(p.find("STYLE: [color=red; font-weight=bold;]") != std::string::npos ||
                p.find("STYLE: [font-weight=bold; color=red;]") != std::string::npos)
        << p;
    EXPECT_TRUE(p.find("ATTRIBUTES: [title=t; style=color: red; font-weight: bold;]") != std::string::npos ||
                p.find("ATTRIBUTES: [style=color: red; font-weight: bold; title=t;]") != std::string::npos)
        << p;
    EXPECT_EQ(lines[2], "      ID: 2; TAG: [] STYLE: [] ATTRIBUTES: [] BODY: [Hi ]");
    EXPECT_EQ(lines[3], "      ID: 11; TAG: [<b>] STYLE: [] ATTRIBUTES: [] BODY: []");
    EXPECT_EQ(lines[4], "        ID: 2; TAG: [] STYLE: [] ATTRIBUTES: [] BODY: [there]");

    EXPECT_EQ(written([] { dumpTags(nullptr); }), std::vector<std::string>{"  Tag is nullptr!"});
}

TEST_F(BlockDumpTest, TheLaidOutTreeGoesThroughTheLinesWithTheirLabels) {
    const auto document = build(R"(<p id="i" class="c">Hi</p><img src="cat">)");
    ASSERT_TRUE(document);
    TagBase& root = *document->root();
    TagBase* p = find(root, TagType::P);
    TagBase* img = find(root, TagType::Img);
    ASSERT_TRUE(p && img);
    setBox(*p, 0.0f, 0.0f, 200.0f, 30.0f);
    p->style()->dimensions()->padding()->setComputed(StyleEdge::kLeft, 4.0f);
    p->style()->dimensions()->borderWidths()->setComputed(StyleEdge::kRight, 2.0f);
    p->style()->dimensions()->margin()->setComputed(StyleEdge::kTop, 8.5f);
    line(root, 0.0f, 30.0f);
    root.lines().back().items().push_back({p->shared_from_this(), p, LineItem::Kind::Break});
    root.lines().back().items().push_back({img->shared_from_this(), img});
    line(*p, 0.0f, 30.0f);
    text(*p, *p, "Hi", 4.0f);
    text(*p, *p, "1.", 0.0f, true);

    const std::vector<std::string> expected = {
        "  TYPE: 4 TAG: 1 ID: [] CLASS: [] CONTENT: 0:0:0:0 PADDING: 0:0:0:0 BORDER: 0:0:0:0 MARGIN: 0:0:0:0 "
        "DISPLAY: 1 LINEH: 0",
        "  LINE: 0 > RECT: 0:0:0:30",
        "    >L[0 CONTAINER: 4 BREAK]  TYPE: 4 TAG: 9 ID: [i] CLASS: [c] CONTENT: 0:0:200:30 PADDING: "
        "0:0:0:4 "
        "BORDER: 0:2:0:0 MARGIN: 8.5:0:0:0 DISPLAY: 0 LINEH: 0",
        "    >L[0 CONTAINER: 4 BREAK]  LINE: 0 > RECT: 0:0:0:30",
        "    >L[0 CONTAINER: 4 BREAK]    >L[0 CONTAINER: 4]  TYPE: 2 TEXT: [Hi] RECT: 4:10:24:20; LINEH: 30",
        "    >L[0 CONTAINER: 4 BREAK]    >L[FLOATING 0 CONTAINER: 4]  TYPE: 2 TEXT: [1.] RECT: 0:10:24:20; "
        "LINEH: 30",
        "    >L[0 CONTAINER: 6]  TYPE: 6 TAG: 16 ID: [] CLASS: [] SOURCE: [cat] ALT: [] CONTENT_STATUS: [null] "
        "RECT: 0:0:0:0; LINEH: 0",
    };
    EXPECT_EQ(written([&] { dumpBlocks(&root); }), expected);
}

TEST_F(BlockDumpTest, EveryKindOfBlockHasItsRecord) {
    auto span = tag(TagType::Span, Display::Inline);
    auto textTag = std::make_shared<TagText>(TagType::Text, "a b");
    textTag->rect()->copyFrom(BlockRect(1.0f, 2.0f, 3.0f, 4.0f));
    auto space = std::make_shared<InlineSpace>(span, InlineSpace::Kind::Begin);
    space->rect()->setWidth(6.0f);
    space->setLineHeight(18.0f);
    const BlockBase plain(BlockType::Base);
    const BlockBase unknown(9);
    struct Case {
        const BlockBase* block;
        const char* record;
    };
    const Case cases[] = {
        {textTag.get(), "> TYPE: 5 TAG: 2 RECT: 1:2:3:4; LINEH: 0"},
        {textTag->words().front().get(), "> TYPE: 1 WORD: [a] RECT: 0:0:0:0; LINEH: 0"},
        {space.get(), "> TYPE: 3 RECT: 0:0:6:0; LINEH: 18"},
        {&plain, "> TYPE: 0; RECT: 0:0:0:0; LINEH: 0"},
        {&unknown, "> Unhandled block: 9"},
        {nullptr, "> Block is nullptr!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written([&] { dumpBlock(c.block, "> "); }), std::vector<std::string>{c.record});
    EXPECT_EQ(written([] { dumpLines(nullptr, "> "); }),
              std::vector<std::string>{"> Block (lines) is nullptr!"});
    EXPECT_EQ(written([] { dumpLine(nullptr, "> "); }), std::vector<std::string>{"> Line is nullptr!"});
}

} // namespace
} // namespace F2::html
