#include "engine/ui/html/StyleCascade.h"

#include "engine/ui/html/Color.h"
#include "engine/ui/html/Cursor.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/WordSettings.h"
#include "engine/ui/html/testing/DocumentFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2::html {
namespace {

class StyleCascade : public testing::DocumentFixture {
protected:
    F2::Color colorOf(const std::string& html, std::int32_t tagType, int state = 0) {
        const auto document = build(html);
        TagBase* tag = find(*document->root(), tagType);
        EXPECT_NE(tag, nullptr) << html;
        return tag ? tag->styleAt(state)->color()->declared() : F2::Color{};
    }
};

constexpr F2::Color kRed{255, 0, 0, 255};
constexpr F2::Color kBlue{0, 0, 255, 255};
constexpr F2::Color kGreen{0, 128, 0, 255};

TEST_F(StyleCascade, InlineStylesWinOverTheClassAttributeWhichWinsOverTheTagsClass) {
    addCssClass(m_classes, "x", {{"color", "blue"}});
    addCssClass(m_classes, "span", {{"color", "green"}});
    EXPECT_EQ(colorOf("<span class='x' style='color:red'>t</span>", TagType::Span), kRed);
    EXPECT_EQ(colorOf("<span class='x'>t</span>", TagType::Span), kBlue);
    EXPECT_EQ(colorOf("<span>t</span>", TagType::Span), kGreen);
    // Two names in the class attribute are looked up as one class.
    EXPECT_EQ(colorOf("<span class='x y'>t</span>", TagType::Span), kGreen);
    // The class "*" comes first of the table's classes.
    addCssClass(m_classes, "*", {{"color", "blue"}, {"font-weight", "bold"}});
    const auto document = build("<i>t</i>");
    const TagBase& italic = *find(*document->root(), TagType::I);
    EXPECT_EQ(italic.style()->color()->declared(), kBlue);
    EXPECT_EQ(italic.style()->font()->declaredWeight(), FontWeight::Bold);
    EXPECT_EQ(colorOf("<span>t</span>", TagType::Span), kGreen);
}

TEST_F(StyleCascade, HoverClassesStyleOnlyTheHoverState) {
    addCssClass(m_classes, "a:hover", {{"color", "red"}});
    addCssClass(m_classes, "warn:hover", {{"color", "green"}});
    EXPECT_EQ(colorOf("<a href=x>t</a>", TagType::A, 1), kRed);
    EXPECT_EQ(colorOf("<a href=x>t</a>", TagType::A, 0), (F2::Color{0, 0, 0xEE, 255}))
        << "the default link colour";
    EXPECT_EQ(colorOf("<a class=warn href=x>t</a>", TagType::A, 1), kGreen);
}

TEST_F(StyleCascade, TheHoverStateSharesTheNormalStyleUntilAHoverRuleChangesIt) {
    addCssClass(m_classes, "warn", {{"color", "blue"}});
    addCssClass(m_classes, "warn:hover", {{"color", "green"}});
    const auto document = build("<p>t<span class=warn style='font-weight:bold'>w</span><a href=x>l</a></p>");
    const TagBase& paragraph = *find(*document->root(), TagType::P);
    EXPECT_EQ(paragraph.styleCount(), 1);
    EXPECT_EQ(paragraph.styleAt(0), paragraph.styleAt(1));
    EXPECT_EQ(find(*document->root(), TagType::A)->styleCount(), 1) << "the links hover entry sets nothing";
    const TagBase& warn = *find(*document->root(), TagType::Span);
    ASSERT_EQ(warn.styleCount(), 2);
    EXPECT_EQ(warn.styleAt(0)->color()->declared(), kBlue);
    EXPECT_EQ(warn.styleAt(1)->color()->declared(), kGreen);
    for (int state = 0; state < 2; ++state) {
        EXPECT_EQ(warn.styleAt(state)->font()->declaredWeight(), FontWeight::Bold)
            << "a rule after the split reaches both states";
    }
}

TEST_F(StyleCascade, TheBuiltInDefaultsComeFirstInBothStates) {
    const auto document =
        build("<h1>t</h1><a href=x>l</a><code>c</code><ul><li>a<ul><li>b</li></ul></li></ul>");
    const TagBase& h1 = *find(*document->root(), TagType::H1);
    for (int state = 0; state < 2; ++state) {
        EXPECT_EQ(h1.styleAt(state)->display(), Display::Block);
        EXPECT_EQ(h1.styleAt(state)->font()->sizeUnit(), FontSizeUnit::Em);
        EXPECT_FLOAT_EQ(h1.styleAt(state)->font()->declaredSize(), 2.0f);
        EXPECT_EQ(h1.styleAt(state)->font()->declaredWeight(), FontWeight::Bold);
        EXPECT_FLOAT_EQ(h1.styleAt(state)->dimensions()->margin()->value(StyleEdge::kTop), 0.67f);
    }
    const TagBase& link = *find(*document->root(), TagType::A);
    for (int state = 0; state < 2; ++state) {
        EXPECT_EQ(link.styleAt(state)->font()->declaredDecoration(), TextDecoration::Underline);
        EXPECT_EQ(link.styleAt(state)->cursor()->declared(), CursorKind::Pointer);
    }
    // A new h1 under a root of 16 pixels resolves to a bold block of 32.
    FontSettings& size = *h1.style()->font();
    size.resolveSize(-16.0f);
    size.resolveWeight(FontWeight::Normal);
    EXPECT_FLOAT_EQ(size.size(), -32.0f);
    EXPECT_EQ(size.weight(), FontWeight::Bold);
    // code is styled as b.
    const TagBase& code = *find(*document->root(), TagType::B);
    EXPECT_EQ(code.style()->font()->declaredWeight(), FontWeight::Bold);
}

TEST_F(StyleCascade, StructureRulesTrimNestedListsAndHideAVideosContent) {
    const auto document = build("<ul><li>a<ol><li>b</li></ol></li></ul><video><p>fallback</p></video>");
    const TagBase& outer = *find(*document->root(), TagType::Ul);
    const TagBase& inner = *find(*document->root(), TagType::Ol);
    EXPECT_FLOAT_EQ(outer.style()->dimensions()->margin()->value(StyleEdge::kTop), 1.0f);
    for (int state = 0; state < 2; ++state) {
        const StyleEdge& margin = *inner.styleAt(state)->dimensions()->margin();
        EXPECT_EQ(margin.value(StyleEdge::kTop), 0.0f);
        EXPECT_EQ(margin.value(StyleEdge::kBottom), 0.0f);
        EXPECT_EQ(margin.unit(StyleEdge::kTop), LengthUnit::Em) << "the unit is left";
        EXPECT_EQ(inner.styleAt(state)->dimensions()->padding()->value(StyleEdge::kLeft), 40.0f);
    }
    const TagBase& fallback = *find(*document->root(), TagType::P);
    for (int state = 0; state < 2; ++state) {
        EXPECT_EQ(fallback.styleAt(state)->display(), Display::None);
        EXPECT_EQ(fallback.styleAt(state)->displayStack(), std::vector<std::int32_t>{Display::Block});
    }
}

TEST_F(StyleCascade, InlineStylesReachEveryRecordAndTheFirstDeclarationWins) {
    const auto document = build(
        "<p style='margin-top:5px; margin-top:9px; text-align:end; vertical-align:baseline; "
        "word-wrap:break-word;"
        " line-height:150%; background:#010203; border-left:2px dashed red; cursor:grab; width:50%'>t</p>");
    const StyleClass& style = *find(*document->root(), TagType::P)->style();
    EXPECT_EQ(style.dimensions()->margin()->value(StyleEdge::kTop), 5.0f);
    EXPECT_EQ(style.textAlign()->declared(), TextAlignment::Right);
    EXPECT_EQ(style.verticalAlign()->declared(), VerticalAlignment::Bottom);
    EXPECT_EQ(style.wordSettings()->declared(), WordWrap::BreakWord);
    EXPECT_EQ(style.background()->declared(), (F2::Color{1, 2, 3, 255}));
    EXPECT_EQ(style.dimensions()->borderWidths()->value(StyleEdge::kLeft), 2.0f);
    EXPECT_EQ(style.cursor()->declared(), CursorKind::Grab);
    EXPECT_EQ(style.dimensions()->content()->widthKind(), SizeKind::Percent);
}

TEST_F(StyleCascade, UnsupportedPropertiesAreSkippedAndLoggedOnlyWhenAsked) {
    const std::string html = "<p style='font: bold 12px serif; color: red'>t</p>";
    const auto quiet = build(html);
    EXPECT_TRUE(m_log.errors().empty());
    EXPECT_EQ(find(*quiet->root(), TagType::P)->style()->color()->declared(), kRed);
    ScopedSwitch logged(DebugSwitches::unsupportedNames(), true);
    build(html);
    EXPECT_TRUE(m_log.hasLine("Unsupported style: font"));
}

} // namespace
} // namespace F2::html
