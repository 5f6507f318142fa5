#include "engine/ui/html/Rendering.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/ContentItem.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/StyleBorder.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/testing/HandLaidTree.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/VozThemeData.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2::html {
namespace {

using renderer::api::PixelData;
using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr F2::Color kWhite{255, 255, 255, 255};
constexpr F2::Color kRed{255, 0, 0, 255};
constexpr F2::Color kGreen{0, 255, 0, 255};
constexpr F2::Color kBlue{0, 0, 255, 255};
constexpr F2::Color kClear{255, 255, 255, 0};

// Drawn through the canvas on the headless GL device, on black, and read back.
class RenderingTest : public ::testing::Test, public GlCanvasFixture, protected testing::HandLaidTree {
protected:
    void SetUp() override {
        if (!start(Backend::D3D11, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* gpu = device;
        MVRenderer::setDeviceSource([gpu] { return gpu; });
        canvas->setFontManager(MVRenderer::instance()->fontManager());
    }
    void TearDown() override {
        EXPECT_TRUE(m_log.errors().empty()) << ::testing::PrintToString(m_log.errors());
        if (m_savedTheme)
            ThemeManager::instance()->currentTheme = *m_savedTheme;
        if (canvas)
            canvas->setFontManager(nullptr);
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        m_fonts.reset();
        stop();
    }

    PixelData draw(const TagBase& tag) {
        renderTag(tag, *canvas);
        return render(kBlack);
    }
    void useAccent(F2::Color accent) {
        auto theme = std::make_shared<VozThemeData>();
        theme->accent = accent;
        m_savedTheme = ThemeManager::instance()->currentTheme;
        ThemeManager::instance()->currentTheme = theme;
    }

    // The commands waiting in the canvas's lists for the frame.
    std::size_t commandCount() const {
        std::size_t count = 0;
        for (const auto& list : canvas->commandLists())
            for (const renderer::canvas::CanvasCommand* command = list->head; command;
                 command = command->next)
                ++count;
        return count;
    }
    static bool near(const PixelData& data, int x, int y, F2::Color expected, int tolerance = 3) {
        const auto actual = pixel(data, x, y);
        return std::abs(actual[0] - expected.r) <= tolerance &&
               std::abs(actual[1] - expected.g) <= tolerance && std::abs(actual[2] - expected.b) <= tolerance;
    }
    // Pixels of the rectangle whose channel (0 red, 1 green, 2 blue) is above the threshold.
    static int lit(const PixelData& data, int left, int top, int right, int bottom, int channel = 0,
                   int threshold = 96) {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y)
            for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x)
                count += pixel(data, x, y)[channel] > threshold ? 1 : 0;
        return count;
    }
    static int litAnywhere(const PixelData& data, int channel = 0) {
        return lit(data, 0, 0, kWidth, kHeight, channel, 8);
    }

    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
    std::optional<std::shared_ptr<VozThemeData>> m_savedTheme;
    test::LogCapture m_log;
};

TEST_F(RenderingTest, BordersLieInsideTheBoxAndThinOrTransparentSidesAreLeftOut) {
    auto div = tag(TagType::Div, Display::Block);
    setBox(*div, 14.0f, 14.0f, 80.0f, 40.0f);
    StyleClass& style = *div->style();
    StyleEdge& widths = *style.dimensions()->borderWidths();
    const struct {
        int side;
        float width;
        F2::Color color;
    } sides[] = {{StyleEdge::kLeft, 4.0f, kRed},
                 {StyleEdge::kTop, 4.0f, kGreen},
                 {StyleEdge::kRight, 0.5f, kBlue},
                 {StyleEdge::kBottom, 1.0f, kClear}};
    for (const auto& side : sides) {
        widths.setComputed(side.side, side.width);
        style.border()->setColor(side.side, side.color);
    }
    // Border box: 10, 10 to 94.5, 55.
    const PixelData data = draw(*div);

    // Edge pixels of a band are smoothed (about 215 of 255).
    const auto band = [&](int x, int y, int channel) { return pixel(data, x, y)[channel] >= 200; };
    for (int y : {10, 30, 54}) {
        for (int x = 10; x < 14; ++x)
            EXPECT_TRUE(band(x, y, 0)) << "left side over the full height, " << x << ", " << y;
        EXPECT_LT(pixel(data, 9, y)[0], 40) << "nothing outside the box, y " << y;
        EXPECT_LT(pixel(data, 14, y)[0], 40) << "the left side ends at its width, y " << y;
    }
    for (int x : {14, 50, 93}) {
        for (int y = 10; y < 14; ++y)
            EXPECT_TRUE(band(x, y, 1)) << "top side from the left width on, " << x << ", " << y;
        EXPECT_LT(pixel(data, x, 14)[1], 40) << x;
    }
    EXPECT_EQ(lit(data, 95, 0, kWidth, kHeight, 1, 8), 0)
        << "the top side ends at the right edge less its width";
    EXPECT_TRUE(near(data, 12, 12, kRed)) << "the top side starts after the left band";
    EXPECT_EQ(lit(data, 90, 14, kWidth, 56, 2, 8), 0) << "a side of width 0.5 is not drawn";
    EXPECT_EQ(lit(data, 15, 50, 94, 60, 1, 8) + lit(data, 15, 50, 94, 60, 0, 8), 0)
        << "a transparent side is not drawn";
    EXPECT_TRUE(near(data, 50, 30, {0, 0, 0, 255})) << "no background";
}

TEST_F(RenderingTest, BorderStylesTakeTheirPenStyles) {
    const struct {
        const char* style;
        double minimum;
        double maximum;
    } cases[] = {{"solid", 0.95, 1.0}, {"dashed", 0.7, 0.9}, {"dotted", 0.35, 0.65}};
    for (const auto& c : cases) {
        auto div = tag(TagType::Div, Display::Block);
        setBox(*div, 10.0f, 10.0f, 180.0f, 20.0f);
        div->style()->setBorderSide(StyleEdge::kBottom, std::string("3px ") + c.style + " #ffffff");
        div->style()->dimensions()->borderWidths()->setComputed(StyleEdge::kBottom, 3.0f);
        const PixelData data = draw(*div);
        // The band's middle row, y 31.
        const double share = lit(data, 10, 31, 190, 32) / 180.0;
        EXPECT_GE(share, c.minimum) << c.style;
        EXPECT_LE(share, c.maximum) << c.style;
    }
}

TEST_F(RenderingTest, EachLinesBackgroundPiecesAreDrawnBeforeItsText) {
    auto p = tag(TagType::P, Display::Block);
    setBox(*p, 0.0f, 0.0f, 200.0f, 80.0f);
    auto span = tag(TagType::Span, Display::Inline, p);
    span->style()->background()->set(kBlue);
    setColor(*span, kWhite);
    span->addFragment(std::make_shared<Border>(BlockRect(20.0f, 10.0f, 60.0f, 30.0f), StyleEdge(),
                                               span->style(), 0, Border::Piece::First));
    span->addFragment(std::make_shared<Border>(BlockRect(0.0f, 50.0f, 60.0f, 30.0f), StyleEdge(),
                                               span->style(), 1, Border::Piece::Last));
    // The pieces are the holder's to draw: an inline tag is never visited.
    for (const auto& fragment : span->fragments())
        p->addFragment(fragment);
    line(*p, 10.0f);
    const auto first = text(*p, *span, "Hello", 20.0f);
    line(*p, 50.0f);
    const auto second = text(*p, *span, "world", 0.0f);

    const PixelData data = draw(*p);
    const std::pair<std::shared_ptr<TextBlock>, BlockRect> runs[] = {{first, BlockRect(20, 10, 60, 30)},
                                                                     {second, BlockRect(0, 50, 60, 30)}};
    for (const auto& [block, piece] : runs) {
        const int x = static_cast<int>(piece.x()), y = static_cast<int>(piece.y());
        EXPECT_TRUE(near(data, x + 1, y + 1, kBlue)) << "the piece of line " << y;
        EXPECT_TRUE(near(data, x + 58, y + 28, kBlue)) << y;
        const BlockRect& run = *block->rect();
        EXPECT_GT(lit(data, int(run.x()), int(run.y()), int(run.right()), int(run.bottom()), 1), 20)
            << "the text on top of its line's piece, line " << y;
    }
    EXPECT_TRUE(near(data, 100, 20, {0, 0, 0, 255})) << "nothing outside the pieces";
}

TEST_F(RenderingTest, SelectedTextIsHighlightedInTheAccentAtHalfOpacityAndOverlaysNeedTheSwitch) {
    useAccent({0, 200, 100, 255});
    auto p = tag(TagType::P, Display::Block);
    setBox(*p, 0.0f, 0.0f, 200.0f, 60.0f);
    setColor(*p, kGreen);
    line(*p, 10.0f, 40.0f);
    const auto word = text(*p, *p, "Hello", 20.0f);
    text(*p, *p, "there", 100.0f);
    word->setSelected(true);

    // The highlight spans the line's height; the run of 20 sits in the middle of the 40.
    const PixelData data = draw(*p);
    EXPECT_TRUE(near(data, 22, 12, {0, 100, 50, 255}, 2));
    EXPECT_TRUE(near(data, 78, 47, {0, 100, 50, 255}, 2));
    EXPECT_TRUE(near(data, 102, 12, {0, 0, 0, 255})) << "the unselected word";
    EXPECT_GT(lit(data, 100, 20, 160, 40, 1), 20) << "its text";
    EXPECT_EQ(litAnywhere(data, 0), 0) << "no red debug fill while the switch is off";

    ScopedSwitch overlays(DebugSwitches::renderOverlays(), true);
    const PixelData debug = draw(*p);
    EXPECT_GT(lit(debug, 20, 30, 80, 40, 0), 100) << "the selected block in translucent red";
}

TEST_F(RenderingTest, TransparentTextDrawsNeitherTextNorDecoration) {
    const struct {
        F2::Color color;
        const char* decoration;
        bool ink;
        bool underline;
    } cases[] = {{kWhite, "underline", true, true},
                 {kWhite, "none", true, false},
                 {kClear, "underline", false, false}};
    for (const auto& c : cases) {
        auto p = tag(TagType::P, Display::Block);
        setBox(*p, 0.0f, 0.0f, 200.0f, 60.0f);
        setColor(*p, c.color);
        p->style()->font()->parseDecoration(c.decoration);
        p->style()->font()->resolveDecoration(TextDecoration::None);
        line(*p, 10.0f, 40.0f);
        const auto block = text(*p, *p, "Hello", 20.0f);
        renderTag(*p, *canvas);
        // Skipped before the canvas: a transparent run gives no commands at all.
        EXPECT_EQ(commandCount() > 0, c.ink) << c.decoration << " alpha " << int(c.color.a);
        const PixelData data = render(kBlack);

        const int y = static_cast<int>(block->roundedY() + p->style()->font()->pixelSize());
        int underline = 0;
        for (int row : {y - 1, y})
            underline = std::max(underline, lit(data, 20, row, 80, row + 1));
        EXPECT_EQ(lit(data, 20, 20, 80, y - 2) > 30, c.ink) << c.decoration << " alpha " << int(c.color.a);
        EXPECT_EQ(underline >= 54, c.underline) << c.decoration << " alpha " << int(c.color.a);
        EXPECT_EQ(litAnywhere(data) > 0, c.ink);
    }
}

TEST_F(RenderingTest, DecorationsLieAtTheirOffsetsFromTheRunsTopAlsoUnderBlankRuns) {
    const struct {
        const char* keyword;
        std::int32_t parentValue;
        float offset; // in pixel sizes of the font; negative: no line
    } cases[] = {{"underline", 0, 1.0f},
                 {"overline", 0, 0.0f},
                 {"line-through", 0, 0.65f},
                 {"none", 0, -1.0f},
                 {"inherit", 9, -1.0f}};
    for (const auto& c : cases) {
        auto p = tag(TagType::P, Display::Block);
        setBox(*p, 0.0f, 0.0f, 200.0f, 60.0f);
        setColor(*p, kWhite);
        FontSettings& font = *p->style()->font();
        font.parseDecoration(c.keyword);
        font.resolveDecoration(c.parentValue);
        line(*p, 10.0f, 40.0f);
        const auto block = text(*p, *p, "    ", 20.0f);
        const PixelData data = draw(*p);

        int row = -1, most = 0;
        for (int y = 0; y < kHeight; ++y) {
            const int count = lit(data, 0, y, kWidth, y + 1);
            if (count > most) {
                most = count;
                row = y;
            }
        }
        if (c.offset < 0.0f) {
            EXPECT_EQ(most, 0) << c.keyword;
            continue;
        }
        // A line smoothed over two rows: its centre is the intensity-weighted middle of the rows.
        double weighted = 0.0, total = 0.0;
        for (int y = row - 2; y <= row + 2; ++y) {
            weighted += (y + 0.5) * pixel(data, 40, y)[0];
            total += pixel(data, 40, y)[0];
        }
        const float y = block->roundedY() + c.offset * font.pixelSize();
        EXPECT_NEAR(weighted / total, y, 0.5) << c.keyword;
        EXPECT_GE(most, 46) << c.keyword << ": the block's width of 48";
        EXPECT_LE(lit(data, 0, row, 19, row + 1) + lit(data, 69, row, kWidth, row + 1), 1) << c.keyword;
    }
    EXPECT_TRUE(m_log.hasError("Unhandled rendering text decoration case!"));
    m_log.clear();
}

TEST_F(RenderingTest, RunsAreDrawnInTheirContainersFaceAndSize) {
    const struct {
        const char* weight;
        float size;
    } cases[] = {{"normal", -16.0f}, {"bold", -16.0f}, {"normal", -32.0f}};
    int ink[3] = {};
    int height[3] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto p = tag(TagType::P, Display::Block);
        setBox(*p, 0.0f, 0.0f, 200.0f, 100.0f);
        setColor(*p, kWhite);
        p->style()->font()->parseWeight(cases[i].weight);
        p->style()->font()->resolveWeight(FontWeight::Normal);
        p->style()->font()->setInitialSize(cases[i].size, FontSizeUnit::Px);
        line(*p, 10.0f, 60.0f);
        const auto block = text(*p, *p, "HHHH", 10.0f);
        // Room for the larger face.
        block->rect()->setWidth(180.0f);
        block->rect()->setY(10.0f);
        block->rect()->setHeight(60.0f);
        const PixelData data = draw(*p);
        ink[i] = lit(data, 0, 0, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            height[i] += lit(data, 0, y, kWidth, y + 1) > 0 ? 1 : 0;
    }
    EXPECT_GT(ink[0], 50);
    EXPECT_GT(ink[1], ink[0] * 5 / 4) << "the bold face has thicker strokes";
    EXPECT_NEAR(height[2], 2 * height[0], 3) << "twice the size, twice the cap height";
}

TEST_F(RenderingTest, WithTheDebugSwitchHoveredTagsAreOutlinedAndTheirTextFilled) {
    const struct {
        bool overlays;
        bool hovered;
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        auto div = tag(TagType::Div, Display::Block);
        if (c.hovered) {
            div->requestHover();
            div->applyRequestedStates(nullptr);
        }
        setBox(*div, 20.0f, 20.0f, 160.0f, 60.0f);
        line(*div, 30.0f, 40.0f);
        // Blank, so that the fill shows between no glyphs.
        const auto block = text(*div, *div, "      ", 40.0f);
        ScopedSwitch overlays(DebugSwitches::renderOverlays(), c.overlays);
        const PixelData data = draw(*div);

        const std::string label = std::string(c.overlays ? "on" : "off") + (c.hovered ? " hovered" : "");
        const int inside = pixel(data, 70, static_cast<int>(block->rect()->y()) + 10)[2];
        EXPECT_NEAR(inside, c.overlays && c.hovered ? 80 : 0, 3) << label << ": the hovered text's fill";
        EXPECT_EQ(lit(data, 20, 19, 180, 22, 2, 20) > 30, c.overlays && c.hovered)
            << label << ": the dashed outline of the border box";
        EXPECT_EQ(lit(data, 0, 0, kWidth, kHeight, 0, 20) > 30, c.overlays && !c.hovered)
            << label << ": the faint red outline of text whose container is not hovered";
    }
}

// A media tag whose content is a blue fill of its box and one image item.
class PaintedMedia final : public TagBase {
public:
    PaintedMedia()
        : TagBase(TagType::Img) {}
    void renderMedia(renderer::Canvas& canvas) override {
        ++drawn;
        fillRect(canvas, *rect(), kBlue);
    }
    bool mediaContentItem(ContentItem& item) const override {
        item = {ContentItem::Kind::Image, "a cat", "cat.png", 100.0f, 20.0f, 40.0f, 30.0f};
        return true;
    }
    int drawn = 0;
};

TEST_F(RenderingTest, AHiddenTagHidesItsWholeSubtree) {
    for (const std::int32_t display : {Display::Block, Display::None}) {
        auto root = tag(TagType::Root, Display::Block);
        setBox(*root, 0.0f, 0.0f, 200.0f, 100.0f);
        auto div = tag(TagType::Div, display, root);
        setBox(*div, 0.0f, 0.0f, 200.0f, 60.0f);
        div->style()->background()->set(kRed);
        auto span = tag(TagType::Span, Display::Inline, div);
        setColor(*span, kWhite);
        auto media = std::make_shared<PaintedMedia>();
        media->styleAt(0)->setDisplayValue(Display::InlineBlock);
        media->style()->background()->set(kGreen);
        div->addChild(media);
        setBox(*media, 100.0f, 10.0f, 40.0f, 30.0f);
        line(*root, 0.0f, 60.0f);
        place(*root, div);
        line(*div, 0.0f);
        text(*div, *span, "inline", 0.0f);
        div->lines().back().items().push_back({media, media.get()});

        const PixelData data = draw(*root);
        const bool shown = display == Display::Block;
        EXPECT_EQ(near(data, 190, 50, kRed), shown) << display;
        EXPECT_EQ(lit(data, 0, 0, 80, 30, 1) > 20, shown) << "the inline child's text, display " << display;
        EXPECT_EQ(media->drawn, shown ? 1 : 0);
        EXPECT_EQ(near(data, 120, 20, kBlue), shown) << "the media over its background";
        std::vector<ContentItem> items;
        collectContentItems(*root, items);
        EXPECT_EQ(items.size(), shown ? 2u : 0u);

        const PixelData direct = draw(*div);
        EXPECT_EQ(litAnywhere(direct, 0) > 0, shown) << "drawn by itself, display " << display;
    }
}

TEST_F(RenderingTest, OnlyAnLiShownAsABlockDrawsAndListsItsMarker) {
    for (const std::int32_t display : {Display::Block, Display::InlineBlock}) {
        auto li = tag(TagType::Li, display);
        setBox(*li, 0.0f, 0.0f, 200.0f, 40.0f);
        setColor(*li, kWhite);
        line(*li, 0.0f);
        text(*li, *li, "1.", 0.0f, true);
        text(*li, *li, "item", 60.0f);

        const PixelData data = draw(*li);
        const bool marker = display == Display::Block;
        EXPECT_EQ(lit(data, 0, 0, 30, 30) > 5, marker) << display;
        EXPECT_GT(lit(data, 60, 0, 110, 30), 20) << "the item's text either way";
        std::vector<ContentItem> items;
        collectContentItems(*li, items);
        ASSERT_EQ(items.size(), marker ? 2u : 1u);
        EXPECT_EQ(items.front().kind, marker ? ContentItem::Kind::List : ContentItem::Kind::Text);
        EXPECT_EQ(items.front().text, marker ? "1." : "item");
    }
}

TEST_F(RenderingTest, ADocumentDrawsInAPaintStateOfItsOwnAndNeedsACanvas) {
    Parser parser("<p>x</p>", true);
    CssSelector classes;
    LayoutParams params;
    params.parser = &parser;
    params.cssSelector = &classes;
    params.eventsPtr = std::make_shared<Events>();
    const auto document = Layout::create(params);
    ASSERT_TRUE(document && document->root());
    TagBase& root = *document->root();
    // As the layout pass resolves it.
    root.style()->setDisplayValue(resolveDisplay(root.tagType(), root.display()));
    root.style()->background()->set(kRed);
    setBox(root, 10.0f, 10.0f, 50.0f, 50.0f);

    canvas->setBrush(renderer::canvas::Brush::solid(0xFF00FF00u));
    canvas->setPen(renderer::canvas::Pen(0xFF0000FFu, 3.0f, 1, 0, 0));
    const std::size_t depth = canvas->stateDepth();
    renderDocument(document.get(), canvas.get());
    EXPECT_EQ(canvas->stateDepth(), depth);
    EXPECT_EQ(canvas->state().brush.color(), 0xFF00FF00u);
    EXPECT_EQ(canvas->state().pen.color, 0xFF0000FFu);
    EXPECT_EQ(canvas->state().pen.width, 3.0f);
    const PixelData data = render(kBlack);
    EXPECT_TRUE(near(data, 30, 30, kRed));

    m_log.clear();
    renderDocument(nullptr, canvas.get());
    EXPECT_TRUE(m_log.errors().empty());
    renderDocument(document.get(), nullptr);
    EXPECT_TRUE(m_log.hasError("Canvas is missed for html renderer!"));
    m_log.clear();
    EXPECT_EQ(litAnywhere(render(kBlack)), 0);
}

// The content list needs no device.
class ContentItemsTest : public ::testing::Test, protected testing::HandLaidTree {
protected:
    void TearDown() override { MVScreen::instance()->m_scale = m_savedScale; }

    float m_savedScale = MVScreen::instance()->m_scale;
};

TEST_F(ContentItemsTest, TextsLinksAndMediaInDrawingOrderInLogicalUnits) {
    auto root = tag(TagType::Root, Display::Block);
    auto p = tag(TagType::P, Display::Block, root);
    auto a = tag(TagType::A, Display::Inline, p);
    a->setLink("https://example.com/a");
    auto media = std::make_shared<PaintedMedia>();
    media->styleAt(0)->setDisplayValue(Display::InlineBlock);
    p->addChild(media);
    line(*root, 0.0f);
    place(*root, p);
    line(*p, 0.0f);
    text(*p, *a, "Go", 100.0f);
    text(*p, *p, "plain", 200.0f);
    text(*p, *p, "", 260.0f);
    p->lines().back().items().push_back({media, media.get()});

    MVScreen::instance()->m_scale = 2.0f;
    std::vector<ContentItem> items;
    collectContentItems(*root, items);
    // The runs are 20 high at the bottom of lines of 30 (baseline alignment); an empty run lists nothing.
    const ContentItem expected[] = {
        {ContentItem::Kind::Link, "Go", "https://example.com/a", 50.0f, 5.0f, 12.0f, 10.0f},
        {ContentItem::Kind::Text, "plain", "", 100.0f, 5.0f, 30.0f, 10.0f},
        {ContentItem::Kind::Image, "a cat", "cat.png", 50.0f, 10.0f, 20.0f, 15.0f},
    };
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, expected[i].kind) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].href, expected[i].href) << i;
        EXPECT_EQ((std::array{items[i].x, items[i].y, items[i].width, items[i].height}),
                  (std::array{expected[i].x, expected[i].y, expected[i].width, expected[i].height}))
            << i;
    }
}

} // namespace
} // namespace F2::html
