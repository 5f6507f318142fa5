#include "engine/platform/ICursor.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/WordSettings.h"
#include "engine/ui/html/testing/LaidOutDocument.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace F2::html {
namespace {

class LayoutPass : public testing::LaidOutDocument {};

TEST_F(LayoutPass, StartsEveryPassFromTheDocumentsWidthAndBaseFontSize) {
    const auto document = layOut("text", 0.0f, -16.0f);
    EXPECT_EQ(document->contentWidth(), 1.0f) << "at least one pixel wide";
    for (int state = 0; state < 2; ++state) {
        const StyleClass& style = *document->root()->styleAt(state);
        EXPECT_EQ(style.display(), Display::Block);
        EXPECT_EQ(style.font()->size(), -16.0f);
        EXPECT_EQ(style.font()->weight(), FontWeight::Normal);
        EXPECT_FLOAT_EQ(style.line()->height(), style.font()->lineHeight());
        EXPECT_EQ(style.textAlign()->value(), TextAlignment::Left);
        EXPECT_EQ(style.verticalAlign()->value(), VerticalAlignment::Bottom)
            << "kept unless declared inherit";
        EXPECT_EQ(style.wordSettings()->value(), WordWrap::Normal);
        EXPECT_EQ(style.background()->value().a, 0);
    }

    // A positive size scales the font's base height; a hostile one stays within the font limit.
    const auto face = document->root()->style()->font()->font();
    ASSERT_TRUE(face);
    const float scaled = -static_cast<float>(face->pixelSize(0.25f));
    EXPECT_LT(scaled, -4.0f);
    const struct {
        float given;
        float size;
    } sizes[] = {{-20.4f, -20.0f},
                 {0.25f, scaled},
                 {-1.0e9f, -FontSettings::kMaxPixels},
                 {0.0f, -1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), -1.0f}};
    for (const auto& c : sizes) {
        document->layout(320.0f, c.given);
        EXPECT_EQ(document->width(), 320.0f);
        if (!std::isnan(c.given))
            EXPECT_EQ(document->fontSize(), c.given);
        EXPECT_EQ(document->root()->style()->font()->size(), c.size) << c.given;
        EXPECT_EQ(document->contentWidth(), 320.0f);
    }

    document->layout(std::numeric_limits<float>::infinity(), -16.0f);
    EXPECT_EQ(document->contentWidth(), 1.0f);
    const float height = document->contentHeight();
    EXPECT_GT(height, 0.0f);
    document->layout(std::numeric_limits<float>::quiet_NaN(), -16.0f);
    EXPECT_EQ(document->contentWidth(), 1.0f);
    EXPECT_EQ(document->contentHeight(), height);

    Layout empty;
    empty.layout(100.0f, -14.0f);
    empty.relayout();
    EXPECT_EQ(empty.contentWidth(), 0.0f);
    EXPECT_EQ(empty.contentHeight(), 0.0f);
    EXPECT_EQ(m_log.errors(), (std::vector<std::string>{"No root block!", "No root block!"}));
}

TEST_F(LayoutPass, RebuildsLinesMarkersAndPiecesOnEveryPass) {
    const auto document =
        layOut("<ul><li>a <span style='background:#ff0000'>b c d e f g h i j k</span></li></ul>", 60.0f);
    const TagBase& item = *find(*document->root(), TagType::Li);
    const auto& text = static_cast<const TagText&>(*find(item, TagType::Text));
    const auto lines = lineTexts(item);
    const std::size_t pieces = item.fragments().size();
    const std::size_t floating = item.lines().front().floatingItems().size();
    const float height = document->contentHeight();
    ASSERT_GT(lines.size(), 2u);
    for (int pass = 0; pass < 2; ++pass) {
        document->relayout();
        EXPECT_EQ(lineTexts(item), lines);
        EXPECT_EQ(item.fragments().size(), pieces);
        EXPECT_EQ(item.lines().front().floatingItems().size(), floating);
        EXPECT_EQ(text.textBlocks().size(), 2u);
        EXPECT_EQ(document->contentHeight(), height);
    }
    document->layout(600.0f, -16.0f);
    EXPECT_EQ(lineTexts(item).size(), 1u);
}

class LayoutHover : public LayoutPass {
protected:
    void SetUp() override {
        LayoutPass::SetUp();
        if (IsSkipped())
            return;
        addCssClass(m_classes, "a:hover", {{"font-size", "30px"}});
        m_connection = m_events->signal().connect([this](Event* event) {
            const auto tag = event->tag();
            m_seen.emplace_back(event->type(), tag ? tag->tagType() : -1);
        });
    }
    // The middle of the text's first placed word.
    static std::pair<float, float> middleOf(const TagBase& text) {
        const BlockRect& box = *static_cast<const TagText&>(text).textBlocks().front()->rect();
        return {box.x() + box.width() / 2.0f, box.y() + box.height() / 2.0f};
    }

    test::TestUIEnvironment m_environment;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_seen;
    std::shared_ptr<void> m_connection;
};

using AppCursor = platform::CursorKind;

TEST_F(LayoutHover, ANewTagUnderThePointerTakesItsHoverStyleOnceAndLaysOutAgain) {
    const auto document = layOut("<p>text <a href='x'>link</a></p>");
    TagBase& link = *find(*document->root(), TagType::A);
    TagBase& plain = *find(*document->root(), TagType::Text);
    const float height = document->contentHeight();
    const auto [x, y] = middleOf(*tags(link)[0]);

    EXPECT_TRUE(document->hover(x, y));
    EXPECT_EQ(document->hovered(), &link);
    EXPECT_EQ(link.styleState(), 1);
    using Seen = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(m_seen, (Seen{{Event::Type::HoverIn, TagType::Root},
                            {Event::Type::HoverIn, TagType::P},
                            {Event::Type::HoverIn, TagType::A}}));
    EXPECT_GT(document->contentHeight(), height) << "the hover style's larger font took effect";
    EXPECT_EQ(m_environment.cursor, static_cast<int>(AppCursor::Hand));

    // The same tag again: nothing new, the cursor handed over again.
    m_seen.clear();
    m_environment.cursor = -1;
    const auto [x2, y2] = middleOf(*tags(link)[0]);
    EXPECT_FALSE(document->hover(x2, y2));
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(m_environment.cursor, static_cast<int>(AppCursor::Hand));

    const auto [px, py] = middleOf(plain);
    EXPECT_TRUE(document->hover(px, py));
    EXPECT_EQ(m_seen, (Seen{{Event::Type::HoverOut, TagType::A}}));
    EXPECT_EQ(link.styleState(), 0);
    EXPECT_FLOAT_EQ(document->contentHeight(), height);
    EXPECT_EQ(m_environment.cursor, static_cast<int>(AppCursor::Arrow));

    // Over no tag: forgotten, without a pass.
    EXPECT_FALSE(document->hover(-50.0f, -50.0f));
    EXPECT_EQ(document->hovered(), nullptr);
}

TEST_F(LayoutHover, LeavingResetsEveryStateOnce) {
    const auto document = layOut("<p>text <a href='x'>link</a></p>");
    TagBase& link = *find(*document->root(), TagType::A);
    const float height = document->contentHeight();
    const auto [x, y] = middleOf(*tags(link)[0]);
    ASSERT_TRUE(document->hover(x, y));
    m_seen.clear();

    EXPECT_TRUE(document->leave());
    using Seen = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(m_seen, (Seen{{Event::Type::HoverOut, TagType::Root},
                            {Event::Type::HoverOut, TagType::P},
                            {Event::Type::HoverOut, TagType::A}}));
    EXPECT_EQ(document->hovered(), nullptr);
    EXPECT_EQ(link.styleState(), 0);
    EXPECT_FLOAT_EQ(document->contentHeight(), height);
    EXPECT_EQ(m_events->x(), -1.0f);

    m_seen.clear();
    EXPECT_FALSE(document->leave());
    EXPECT_TRUE(m_seen.empty());

    // Over no tag first: the link keeps its hover style until the pointer leaves the view.
    ASSERT_TRUE(document->hover(x, y));
    EXPECT_FALSE(document->hover(-50.0f, -50.0f));
    EXPECT_EQ(link.styleState(), 1);
    m_seen.clear();
    EXPECT_TRUE(document->leave());
    EXPECT_EQ(m_seen, (Seen{{Event::Type::HoverOut, TagType::Root},
                            {Event::Type::HoverOut, TagType::P},
                            {Event::Type::HoverOut, TagType::A}}));
    EXPECT_EQ(link.styleState(), 0);
    EXPECT_FLOAT_EQ(document->contentHeight(), height);
}

} // namespace
} // namespace F2::html
