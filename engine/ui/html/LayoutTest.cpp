#include "engine/ui/html/Layout.h"

#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/LayoutRegistry.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/Placeholder.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/WordSettings.h"
#include "engine/ui/html/testing/DocumentFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2::html {
namespace {

class LayoutBuild : public testing::DocumentFixture {};

TEST_F(LayoutBuild, NeedsAParserAClassTableAndEvents) {
    Parser parser("x", true);
    LayoutParams params;
    EXPECT_EQ(Layout::create(params), nullptr);
    params.parser = &parser;
    EXPECT_EQ(Layout::create(params), nullptr);
    params.cssSelector = &m_classes;
    EXPECT_EQ(Layout::create(params), nullptr);
    EXPECT_EQ(m_log.errors(), (std::vector<std::string>{"parser is missed!", "cssSelector is missed!",
                                                        "eventsPtr is missed!"}));
    params.eventsPtr = m_events;
    EXPECT_NE(Layout::create(params), nullptr);
}

TEST_F(LayoutBuild, MakesOneBlockPerRecordUnderTheRoot) {
    m_params.width = 320.0f;
    m_params.fontSize = -16.0f;
    const auto document = build("a<br>b <b>bold words</b>");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->width(), 320.0f);
    EXPECT_EQ(document->fontSize(), -16.0f);
    EXPECT_EQ(document->events(), m_events);
    ASSERT_NE(document->selection(), nullptr);
    const TagBase& root = *document->root();
    EXPECT_EQ(root.tagType(), TagType::Root);
    const auto children = tags(root);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->type(), BlockType::TagText);
    EXPECT_EQ(children[1]->tagType(), TagType::Br);
    EXPECT_EQ(children[3]->tagType(), TagType::B);
    const auto& words = static_cast<const TagText&>(*tags(*children[3])[0]).words();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[2]->text(), "words");
    EXPECT_EQ(children[3]->parent().get(), &root);
    EXPECT_NE(std::find(LayoutRegistry::instance().layouts().begin(),
                        LayoutRegistry::instance().layouts().end(), document),
              LayoutRegistry::instance().layouts().end())
        << "the media ticker holds every document";
}

TEST_F(LayoutBuild, AppliesTheAttributeTable) {
    m_params.baseLinks = {{TagType::A, "https://base.example"}};
    const auto document = build("<a href='/x' id=i class=c width=120 height=2em>l</a><p href=y>p</p>");
    const TagBase& link = *find(*document->root(), TagType::A);
    EXPECT_EQ(link.link(), "/x");
    EXPECT_EQ(link.id(), "i");
    EXPECT_EQ(link.className(), "c");
    EXPECT_EQ(link.typeString(), "https://base.example");
    for (int state = 0; state < 2; ++state) {
        const StyleRect& content = *link.styleAt(state)->dimensions()->content();
        EXPECT_EQ(content.widthKind(), SizeKind::Px);
        EXPECT_EQ(content.widthValue(), 120.0f);
        EXPECT_EQ(content.heightKind(), SizeKind::Em);
    }
    EXPECT_EQ(find(*document->root(), TagType::P)->link(), "y");
    EXPECT_EQ(find(*document->root(), TagType::P)->typeString(), "");

    // Unknown attributes are ignored, and logged only when asked; media attributes do nothing on a span.
    build("<span title=t src=image.png>x</span>");
    EXPECT_TRUE(m_log.errors().empty());
    ScopedSwitch logged(DebugSwitches::unsupportedNames(), true);
    build("<span title=t src=image.png>x</span>");
    EXPECT_EQ(m_log.errors(), (std::vector<std::string>{"Unsupported attribute: title"}));
}

TEST_F(LayoutBuild, CollectsTheMediaTagsWithTheViewsSelectabilityAndPlaceholderSettings) {
    m_classes.setPlaceholderBackground("#102030");
    m_classes.setSpinnerColor("#ffffff80");
    m_classes.setSpinnerEnabled(true);
    const auto unselectable = build("<img src=a><p><video poster=p></video></p>");
    ASSERT_EQ(unselectable->media().size(), 2u);
    EXPECT_EQ(unselectable->media()[0]->tagType(), TagType::Img);
    EXPECT_EQ(unselectable->media()[1]->tagType(), TagType::Video);
    EXPECT_FALSE(unselectable->media()[0]->isSelectable());
    const Placeholder& placeholder = *unselectable->media()[1]->placeholder();
    EXPECT_EQ(placeholder.background(), (F2::Color{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(placeholder.spinnerColor(), (F2::Color{255, 255, 255, 0x80}));
    EXPECT_EQ(placeholder.imageTint(), (F2::Color{255, 255, 255, 255})) << "an empty text keeps the colour";
    EXPECT_TRUE(placeholder.spinnerEnabled());

    m_params.mediaSelectable = true;
    EXPECT_TRUE(build("<img src=a>")->media()[0]->isSelectable());
}

TEST_F(LayoutBuild, GivesAnImageItsHiddenAlternativeText) {
    const auto document = build("<img src=a alt=text>");
    const TagMedia& image = *document->media()[0];
    const auto children = tags(image);
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(children[0]->type(), BlockType::TagText);
    for (int state = 0; state < 2; ++state) {
        EXPECT_EQ(children[0]->styleAt(state)->display(), Display::None);
        EXPECT_EQ(children[0]->styleAt(state)->displayStack(), std::vector<std::int32_t>{Display::Inline});
        EXPECT_EQ(image.styleAt(state)->wordSettings()->declared(), WordWrap::BreakWord);
        EXPECT_EQ(image.styleAt(state)->display(), Display::InlineBlock);
    }
}

TEST_F(LayoutBuild, NumbersListItemsAmongTheirListItemSiblings) {
    const auto document = build("<ol><li>a</li><li>b</li><li>c</li></ol><div><p>x</p><li>y</li></div>");
    const auto items = tags(*find(*document->root(), TagType::Ol));
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->styleAt(0)->list()->ordinal(), static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(items[i]->styleAt(1)->list()->ordinal(), static_cast<std::int32_t>(i + 1));
    }
    const auto afterParagraph = tags(*find(*document->root(), TagType::Div));
    EXPECT_EQ(afterParagraph[1]->style()->list()->ordinal(), 1);
}

TEST_F(LayoutBuild, RefusesRecordsThatNameNoTagOfTheEngine) {
    Parser parser("<table><tr><td>x</td></tr></table><p>y</p>", false);
    auto odd = std::make_shared<Parser::Tag>();
    odd->type = 42;
    odd->name = "<odd>";
    parser.root()->children.push_back(odd);
    auto root = std::make_shared<Parser::Tag>();
    root->type = TagType::Root;
    parser.root()->children.push_back(root);
    LayoutParams params;
    params.parser = &parser;
    params.cssSelector = &m_classes;
    params.eventsPtr = m_events;
    const auto document = Layout::create(params);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(tags(*document->root()).size(), 1u) << "only the p";
    EXPECT_TRUE(m_log.hasLine("Unsupported tag: <table>"));
    EXPECT_TRUE(m_log.hasLine("Unhandled tag type: 42 <odd>"));
    EXPECT_TRUE(m_log.hasLine("No need to make root tag!"));
}

} // namespace
} // namespace F2::html
