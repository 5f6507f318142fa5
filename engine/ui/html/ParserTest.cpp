#include "engine/ui/html/Parser.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/NestingLimit.h"
#include "engine/ui/html/TagType.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::html {
namespace {

using Tag = Parser::Tag;

std::vector<std::int32_t> types(const Tag& tag) {
    std::vector<std::int32_t> found;
    for (const auto& child : tag.children)
        found.push_back(child->type);
    return found;
}

std::size_t depthOf(const Tag& tag) {
    std::size_t deepest = 0;
    for (const auto& child : tag.children)
        deepest = std::max(deepest, depthOf(*child));
    return deepest + (tag.type == TagType::Root ? 0 : 1);
}

TEST(Parser, KeepsTheBodysTextsAndSupportedElements) {
    Parser parser("a<br>b", true);
    ASSERT_TRUE(parser.ok());
    const Tag& root = *parser.root();
    EXPECT_EQ(root.type, TagType::Root);
    EXPECT_EQ(types(root), (std::vector<std::int32_t>{TagType::Text, TagType::Br, TagType::Text}));
    EXPECT_EQ(root.children[0]->text, "a");
    EXPECT_EQ(root.children[1]->name, "<br>");
    EXPECT_EQ(root.children[2]->text, "b");
    EXPECT_EQ(root.children[2]->parent.lock().get(), &root);

    // The head's content never reaches the tree; text before any element lands in the body.
    Parser withHead("<head><title>Title</title><style>p{}</style></head>x<p class='c' id=7>y</p>", true);
    const Tag& body = *withHead.root();
    ASSERT_EQ(types(body), (std::vector<std::int32_t>{TagType::Text, TagType::P}));
    EXPECT_EQ(body.children[0]->text, "x");
    EXPECT_EQ(body.children[1]->name, "<p class='c' id=7>");
    EXPECT_EQ(body.children[1]->attributes,
              (std::unordered_map<std::string, std::string>{{"class", "c"}, {"id", "7"}}));
}

TEST(Parser, MapsEveryTagOfTheSubsetAndCodeAsBold) {
    const struct {
        const char* html;
        std::int32_t type;
    } cases[] = {
        {"<h1>x</h1>", TagType::H1},
        {"<h6>x</h6>", TagType::H6},
        {"<p>x</p>", TagType::P},
        {"<b>x</b>", TagType::B},
        {"<code>x</code>", TagType::B},
        {"<u>x</u>", TagType::U},
        {"<s>x</s>", TagType::S},
        {"<span>x</span>", TagType::Span},
        {"<strong>x</strong>", TagType::Strong},
        {"<img src=a>", TagType::Img},
        {"<a href=x>x</a>", TagType::A},
        {"<pre>x</pre>", TagType::Pre},
        {"<ul></ul>", TagType::Ul},
        {"<ol></ol>", TagType::Ol},
        {"<li>x</li>", TagType::Li},
        {"<div>x</div>", TagType::Div},
        {"<video></video>", TagType::Video},
        {"<blockquote>x</blockquote>", TagType::Blockquote},
        {"<i>x</i>", TagType::I},
        {"<em>x</em>", TagType::Em},
        {"<sup>x</sup>", TagType::Sup},
        {"<sub>x</sub>", TagType::Sub},
    };
    for (const auto& c : cases) {
        Parser parser(c.html, true);
        ASSERT_FALSE(parser.root()->children.empty()) << c.html;
        EXPECT_EQ(parser.root()->children.front()->type, c.type) << c.html;
    }
}

TEST(Parser, DropsUnsupportedNodesWithTheirSubtreeAndLogsTheirStartTag) {
    test::LogCapture log;
    Parser parser("<table><tr><td>cell</td></tr></table>", true);
    EXPECT_TRUE(parser.root()->children.empty()) << "the text in the cells is lost with the table";
    EXPECT_TRUE(log.hasError("Removed unsupported tag: <table>"));

    log.clear();
    Parser comment("x<!-- note -->y", true);
    EXPECT_EQ(types(*comment.root()), (std::vector<std::int32_t>{TagType::Text, TagType::Text}));
    EXPECT_TRUE(log.hasLine("Removed unsupported tag: ")) << "a comment has no start tag";

    // A parse that is not strict keeps them as Unknown.
    Parser lenient("<table><tr><td>cell</td></tr></table>", false);
    ASSERT_EQ(types(*lenient.root()), (std::vector<std::int32_t>{TagType::Unknown}));
}

TEST(Parser, DeletesLineBreaksTurnsTabsIntoBlanksAndParsesStyles) {
    Parser parser("a\n\tb<p>\n\n</p><span style='COLOR: Red; margin-top:5px; margin-top:9px'>  </span>",
                  true);
    const Tag& root = *parser.root();
    ASSERT_EQ(types(root), (std::vector<std::int32_t>{TagType::Text, TagType::P, TagType::Span}));
    EXPECT_EQ(root.children[0]->text, "a b");
    EXPECT_TRUE(root.children[1]->children.empty()) << "a text of line breaks only is removed";
    const Tag& span = *root.children[2];
    ASSERT_EQ(span.children.size(), 1u) << "blanks stay";
    EXPECT_EQ(span.children[0]->text, "  ");
    EXPECT_EQ(span.styles, (PropertyMap{{"color", "red"}, {"margin-top", "5px"}}));
    EXPECT_EQ(span.attributes.count("style"), 1u);
}

TEST(Parser, NamesElementsGumboMadeUpWithAnEmptyStartTag) {
    // A stray end tag of a paragraph makes an empty one.
    Parser parser("x</p>", true);
    ASSERT_EQ(types(*parser.root()), (std::vector<std::int32_t>{TagType::Text, TagType::P}));
    EXPECT_EQ(parser.root()->children[1]->name, "");
}

TEST(Parser, RemovalRulesMatchByTypeParentAttributesAndTexts) {
    const std::string html =
        "<div><p class='Ad banner'>buy</p><p>keep</p></div><p>Sponsored</p><ul><li>a</li>"
        "<li>b</li></ul>";
    const auto texts = [](const Tag& tag) {
        std::string all;
        std::vector<const Tag*> pending{&tag};
        while (!pending.empty()) {
            const Tag* current = pending.back();
            pending.pop_back();
            all += current->text;
            for (auto it = current->children.rbegin(); it != current->children.rend(); ++it)
                pending.push_back(it->get());
        }
        return all;
    };
    struct Case {
        const char* what;
        TagFilter filter;
        bool removes;
        const char* left;
    };
    TagFilter byAttribute;
    byAttribute.type = TagType::P;
    byAttribute.attributes = {{"cla", "banner"}};
    TagFilter ignoringCase = byAttribute;
    ignoringCase.attributes = {{"class", "ad "}};
    ignoringCase.attributesIgnoreCase = true;
    TagFilter byText;
    byText.type = TagType::Text;
    byText.texts = {"sponsored"};
    byText.textIgnoreCase = true;
    TagFilter container = byText;
    container.removeContainer = true;
    TagFilter underList;
    underList.type = TagType::Li;
    underList.parentTypes = {TagType::Ul};
    underList.removeFollowing = true;
    TagFilter nothing = byAttribute;
    nothing.parentTypes = {TagType::Ol};
    const Case cases[] = {
        {"attribute name and value parts", byAttribute, true, "keepSponsoredab"},
        {"case ignored", ignoringCase, true, "keepSponsoredab"},
        {"text", byText, true, "buykeepab"},
        {"container of a removed text", container, true, "buykeepab"},
        {"first li and all after it", underList, true, "buykeepSponsored"},
        {"wrong parent", nothing, false, "buykeepSponsoredab"},
    };
    for (const Case& c : cases) {
        Parser parser(html, true);
        EXPECT_EQ(parser.removeTags(c.filter), c.removes) << c.what;
        EXPECT_EQ(texts(*parser.root()), c.left) << c.what;
    }
    // The container rule removes the p that held the text, not only the text.
    Parser parser(html, true);
    parser.removeTags(container);
    EXPECT_EQ(types(*parser.root()), (std::vector<std::int32_t>{TagType::Div, TagType::Ul}));
}

TEST(Parser, AFragmentNested100000DeepEndsWithALogLineNotACrash) {
    test::LogCapture log;
    std::string html;
    for (int i = 0; i < 100000; ++i)
        html += "<div>";
    html += "deep";
    for (int i = 0; i < 100000; ++i)
        html += "</div>";
    html += "<p>after</p>";
    Parser parser(html, true);
    ASSERT_TRUE(parser.ok());
    EXPECT_LE(depthOf(*parser.root()), kMaxTagDepth);
    EXPECT_FALSE(log.errors().empty());
    EXPECT_TRUE(log.hasError("Html nested deeper than"));
    // What follows the deep part stays.
    const Tag& last = *parser.root()->children.back();
    EXPECT_EQ(last.type, TagType::P);
    ASSERT_EQ(last.children.size(), 1u);
    EXPECT_EQ(last.children[0]->text, "after");
}

TEST(Parser, CapsTheTreeBelowWhatThePreScanLetsThrough) {
    // Nesting between the two limits reaches gumbo whole and is cut when its tree is converted.
    test::LogCapture log;
    std::string html;
    for (std::size_t i = 0; i < kMaxTagDepth + 20; ++i)
        html += "<span>";
    html += "x";
    Parser parser(html, true);
    EXPECT_EQ(depthOf(*parser.root()), kMaxTagDepth);
    EXPECT_TRUE(log.hasError("Html nested deeper than 128 levels: 1 elements dropped with their content"));
}

} // namespace
} // namespace F2::html
