#include "engine/ui/html/NestingLimit.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <gumbo.h>
#include <string>
#include <vector>

namespace F2::html {
namespace {

std::string repeat(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// How deep gumbo nests the text: the measure the pre-scan must keep bounded.
std::size_t gumboDepth(const std::string& text) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
    std::size_t deepest = 0;
    std::vector<std::pair<const GumboNode*, std::size_t>> pending{{output->root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            pending.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
    }
    gumbo_destroy_output(&options, output);
    return deepest;
}

TEST(NestingLimit, LeavesTextsAloneThatDoNotNestTooDeep) {
    test::LogCapture log;
    const std::string cases[] = {
        repeat("<p>paragraph ", 2000),                   // paragraphs close each other
        repeat("<li>item", 2000),                        // so do list items
        repeat("<b>x</b><br><img src=a>", 2000),         // siblings and void elements
        "<ul>" + repeat("<li><dl><dt>a<dd>b</dl>", 500), // implied ends inside implied ends
        repeat("<!-- <div> -->", 2000) + repeat("<i a='<b>'>", 100),
        "<script>" + repeat("<div>", 2000) + "</script>" + repeat("<u>", 100),
        repeat("<textarea><div></textarea>", 1000),
    };
    for (const std::string& html : cases) {
        EXPECT_EQ(limitNesting(html), html) << html.substr(0, 60);
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST(NestingLimit, DropsWhatOpensTooDeepUpToItsEndAndKeepsTheRest) {
    test::LogCapture log;
    const std::string html = repeat("<b>", 5) + "<i>deep</i>" + repeat("</b>", 5) + "<p>after</p>";
    EXPECT_EQ(limitNesting(html, 3), "<b><b><b></b></b></b><p>after</p>");
    EXPECT_TRUE(log.hasError("Html nested deeper than 3 tags: 25 of its 58 bytes dropped"));

    // An element closed by an end tag that names an outer kept one ends the drop before that tag.
    EXPECT_EQ(limitNesting("<div><div><span><b>x</div>y", 2), "<div><div></div>y");
    // A start tag that closes the dropped element implicitly ends the drop before itself.
    EXPECT_EQ(limitNesting("<div><div><p>x<p>y<p>z", 2), "<div><div>");
    EXPECT_EQ(limitNesting("<ul><li>a<li><b>b</b><li>c", 2), "<ul><li>a<li><li>c");
    // Unclosed, the dropped part runs to the end.
    EXPECT_EQ(limitNesting("<em><em><em>never closed", 2), "<em><em>");
}

TEST(NestingLimit, KeepsGumbosDepthBoundedForHostileMarkup) {
    // Each pattern, repeated, would nest gumbo's tree once or more per repetition; the text the pre-scan
    // lets through must not nest much deeper than its limit, whatever the tokenizer tricks.
    const std::string patterns[] = {
        "<div>",
        "<b><div></b>",
        "<table><td>",
        "<b><script><!--<script></script></b>--></script>",
        "<b><svg><![CDATA[ > </b> ]]></svg>",
        "<b><svg><foreignObject><![CDATA[ > </b> ]]>",
        "<b><math><mi><![CDATA[>]]></b>",
        "<b><svg><textarea></b>",
        "<b><!--></b>-->",
        "<b><a title='</b>'>",
        "<b><a \"x>",
        "<b></x>",
        "<span><svg><desc></span>",
        "<font color=1><svg><font color=2>",
        "<option><b>",
        "<select><b></select>",
        "<dl><dd><b>",
        "<p><b><p></b>",
    };
    for (const std::string& pattern : patterns) {
        const std::string html = repeat(pattern, 3000);
        const std::string limited = limitNesting(html);
        EXPECT_LE(gumboDepth(limited), 2 * kMaxPreScanDepth + 16) << pattern;
    }
}

} // namespace
} // namespace F2::html
