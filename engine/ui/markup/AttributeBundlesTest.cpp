#include "engine/ui/markup/AttributeBundles.h"

#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIParser.h"

#include <gtest/gtest.h>

using namespace F2;

TEST(AttributeBundles, BlocksAreCutAtClosingBracesAndBodiesParseAsAttributeLists) {
    const std::string file = "// bundles of the layouts\n"
                             "btn_icon {\n    bg=icons:%0;\n    w=16; /* size */\n    class=btn_icon;\n}\n"
                             "link { src=http://a.b/c; }\n"
                             "no braces here }\n"
                             "two { { blocks }\n"
                             "separator {\r\n}\n";
    const auto blocks = readAttributeBundleBlocks(file);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].name, "btn_icon");
    EXPECT_EQ(blocks[0].body, "bg=icons:%0;     w=16;      class=btn_icon;");
    EXPECT_EQ(blocks[1].name, "link");
    EXPECT_EQ(blocks[1].body, "src=http://a.b/c;") << "a // after http: is no comment";
    EXPECT_EQ(blocks[2].name, "separator");
    EXPECT_EQ(blocks[2].body, "");

    ParseArena arena;
    VUIParseResult body = VUIParser::parseDocument(arena, blocks[0].body.data(), blocks[0].body.size());
    EXPECT_FALSE(body.hasError()) << body.message();
    EXPECT_EQ(body.documentKind(), VUIDocument::AttributesList);
    EXPECT_EQ(body.events()->size(), 10u);
}
