#include "engine/base/testing/LogCapture.h"
#include "engine/css/CSSValue.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/ColorSources.h"
#include "engine/renderer/canvas/LinearGradient.h"
#include "engine/renderer/canvas/PaintState.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace F2::renderer::canvastest {
namespace {

using namespace canvas;
using namespace core::css;

CSSValuePtr color(std::uint32_t rgba) {
    return std::make_shared<CSSColor>(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24);
}
CSSValuePtr px(double v) {
    return std::make_shared<CSSDistance>(v, CSSDistance::Pixels);
}
CSSValuePtr word(const char* text) {
    return std::make_shared<CSSString>(text);
}
std::shared_ptr<const CSSArray> list(std::vector<CSSValuePtr> items) {
    return std::make_shared<CSSArray>(std::move(items));
}
std::shared_ptr<const CSSFunction> function(const char* name, std::vector<CSSValuePtr> args) {
    return std::make_shared<CSSFunction>(name, list(std::move(args)));
}

constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kBlue = 0xFFFF0000u;

TEST(PenTest, StylesCarryTheirDashPatterns) {
    EXPECT_EQ(Pen(kRed, 2.0f, Pen::Dashed, 0, 0).dashPattern, (std::vector<float>{4.0f, 1.0f}));
    EXPECT_EQ(Pen(kRed, 2.0f, Pen::Dotted, 0, 0).dashPattern, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(Pen(kRed, 2.0f, Pen::DashDot, 0, 0).dashPattern, (std::vector<float>{4.0f, 1.0f, 1.0f, 1.0f}));
    Pen custom(kRed, 2.0f, Pen::CustomDash, Pen::RoundCap, Pen::RoundJoin);
    EXPECT_TRUE(custom.dashPattern.empty());
    EXPECT_EQ(custom.miterLimit, 10.0f);

    custom.setDashPattern({3.0f});
    EXPECT_EQ(custom.style, Pen::Solid);
    custom.setDashPattern({3.0f, 2.0f});
    EXPECT_EQ(custom.style, Pen::CustomDash);

    struct Source : IPenColorSource {
        std::uint32_t color(const PaintState&, float, float, const StrokeVertex&, float, float) override {
            return 0;
        }
    } source;
    Pen sourced = Pen::defaultPen(Pen::Solid);
    sourced.setColorSource(&source);
    EXPECT_EQ(sourced.style, Pen::ColorSourced);
    sourced.setColorSource(nullptr);
    EXPECT_EQ(sourced.style, Pen::Solid);
    EXPECT_EQ(Pen::defaultPen(0).color, 0xFFFFFFFFu);
}

TEST(PenTest, StyleSheetPensAreColoursLengthsOrThePenFunction) {
    struct Case {
        const char* text;
        CSSValuePtr value;
        bool valid;
        std::uint32_t color;
        float width;
        const char* message;
    };
    const Case cases[] = {
        {"pen(red, 2px)", function("pen", {color(kRed), px(2)}), true, kRed, 2.0f, nullptr},
        {"pen(2)", function("pen", {std::make_shared<CSSNumber>(2.0)}), true, 0xFF000000u, 2.0f, nullptr},
        {"pen(red)", function("pen", {color(kRed)}), true, kRed, 1.0f, nullptr},
        {"blue", color(kBlue), true, kBlue, 1.0f, nullptr},
        {"3px", px(3), true, 0xFF000000u, 3.0f, nullptr},
        {"pen()", function("pen", {}), false, 0, 0,
         "Function pen([color], [width]) should have at least one argument (parsing 'pen()')"},
        {"pen(solid)", function("pen", {word("solid")}), false, 0, 0,
         "First argument for function pen(color, width) must be a color or a CSS absolute distance or a CSS "
         "number "
         "(parsing 'pen(solid)')"},
        {"pen(red, blue)", function("pen", {color(kRed), color(kBlue)}), false, 0, 0,
         "Second argument for function pen(color, width) must be a CSS absolute distance or a CSS number "
         "(parsing "
         "'pen(red, blue)')"},
        {"pen(1, 2, 3)",
         function("pen", {std::make_shared<CSSNumber>(1), std::make_shared<CSSNumber>(2),
                          std::make_shared<CSSNumber>(3)}),
         false, 0, 0, "Too many argument for function pen([color], [width]) (parsing 'pen(1, 2, 3)')"},
        {"solid", word("solid"), false, 0, 0, "Unsupported CSS type for Pen (parsing 'solid')"},
        {"1em", std::make_shared<CSSDistance>(1.0, CSSDistance::Em), false, 0, 0,
         "Unsupported CSS type for Pen (parsing '1em')"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        test::LogCapture log;
        const std::optional<Pen> pen = Pen::fromCssValue(k.value.get(), k.text);
        ASSERT_EQ(pen.has_value(), k.valid);
        if (k.valid) {
            EXPECT_EQ(pen->color, k.color);
            EXPECT_EQ(pen->width, k.width);
            EXPECT_EQ(pen->style, Pen::Solid);
            EXPECT_EQ(pen->joinStyle, Pen::MiterJoin);
            EXPECT_TRUE(log.errors().empty());
        } else {
            EXPECT_EQ(log.errors(), std::vector<std::string>{k.message});
        }
    }
}

TEST(PenTest, TextIsParsedByTheInstalledStyleSheetParser) {
    test::LogCapture log;
    EXPECT_FALSE(Pen::fromCss("pen(red, 2px)", 0).has_value()) << "no parser installed";
    EXPECT_TRUE(log.errors().empty());
    setValueParser([](const char* text, std::size_t length) -> CSSValuePtr {
        return std::string(text, length) == "pen(red, 2px)" ? function("pen", {color(kRed), px(2)})
                                                            : word("x");
    });
    const std::optional<Pen> pen = Pen::fromCss("pen(red, 2px)and more", 13);
    setValueParser(nullptr);
    ASSERT_TRUE(pen.has_value());
    EXPECT_EQ(pen->width, 2.0f);
}

TEST(PaintTest, CopiesOwnTheirStopsAndShareColourSources) {
    Paint empty;
    Paint copy;
    copyPaint(copy, empty);
    EXPECT_EQ(copy.index(), Paint::kNone);

    Gradient gradient;
    gradient.stops = {{0.0f, kRed, 0}, {0.5f, kBlue, 0}, {1.0f, kRed, 0}};
    auto source = std::make_unique<Paint>(gradient);
    Paint kept;
    copyPaint(kept, *source);
    destroyPaint(*source);
    source.reset();
    ASSERT_EQ(kept.index(), 3);
    EXPECT_EQ(kept.get<Gradient>()->stops, gradient.stops);

    struct Source : IBrushColorSource {
        std::uint32_t color(const Brush&, float, const RectF&, PointF, int, int) override { return 0; }
    } fill;
    PaintState state;
    state.brush.colorSource = &fill;
    const DrawState pushed = state;
    EXPECT_EQ(pushed.brush.colorSource, &fill);
    EXPECT_TRUE(pushed.pen.dashPattern.empty());
    EXPECT_EQ(pushed.brush.paint.index(), 0);
}

class BrushTest : public RecordCanvasFixture {};

TEST_F(BrushTest, ColoursAtVerticesFollowThePaintAndTheOpacity) {
    Canvas& c = makeCanvas(100, 100);
    Brush corners;
    corners.setCornerColor(0, 0xFF000000u); // top-left
    corners.setCornerColor(1, 0xFF0000FFu); // bottom-left
    corners.setCornerColor(2, 0xFF00FF00u); // bottom-right
    corners.setCornerColor(3, 0xFFFF0000u); // top-right
    EXPECT_EQ(corners.kind, Brush::Corners);
    const RectF r{0, 0, 10, 10};
    // The channel-wise average of the corners, each truncated.
    EXPECT_EQ(corners.colorAt(c, {5, 5}, r, 0, 4), 0xFF3F3F3Fu);
    // Extrapolated right of the rectangle and clamped to a byte.
    EXPECT_EQ(corners.colorAt(c, {20, 5}, r, 0, 4), 0xFF7F7F00u);
    EXPECT_EQ(corners.colorAt(c, {5, 5}, RectF{0, 0, 0, 10}, 0, 4), 0xFF000000u)
        << "degenerate: the top-left";

    c.state().opacity = 0.5f;
    EXPECT_EQ(Brush::solid(0x80FFFFFFu).colorAt(c, {}, r, 0, 4), 0x40FFFFFFu);
    EXPECT_EQ(Brush::withBlend(3, 0x80FFFFFFu).colorAt(c, {}, r, 0, 4), 0x80FFFFFFu) << "as stored";
    c.state().opacity = 2.0f;
    EXPECT_EQ(Brush::solid(0x80FFFFFFu).colorAt(c, {}, r, 0, 4), 0x80FFFFFFu);

    c.state().opacity = 0.5f;
    Brush own;
    own.paint = Paint(RectCornerPaint{{0, 0, 100, 100}, {kRed, kRed, kBlue, kBlue}});
    EXPECT_EQ(own.colorAt(c, {0, 100}, r, 0, 4), 0x80FF0000u) << "its own rectangle, opacity applied once";
}

TEST_F(BrushTest, SimpleGradientsAreEvaluatedAndOthersAreTransparent) {
    Canvas& c = makeCanvas(100, 100);
    Gradient down;
    down.kind = 2;
    down.corner = {0.0f, 1.0f};
    down.stops = {{0.0f, 0xFF000000u, 0}, {1.0f, 0xFFFFFFFFu, 0}};
    const Brush brush = Brush::fromGradient(down);
    const RectF r{0, 0, 100, 200};
    EXPECT_EQ(brush.colorAt(c, {50, 0}, r, 0, 4), 0xFF000000u);
    EXPECT_EQ(brush.colorAt(c, {50, 200}, r, 0, 4), 0xFFFFFFFFu);
    EXPECT_EQ(brush.colorAt(c, {10, 100}, r, 0, 4), 0xFF7F7F7Fu);

    Gradient across; // kind 0: from (0, 0) to (100, 0) in target pixels
    across.end = {100.0f, 0.0f};
    across.stops = {{0.0f, kRed, 0}, {1.0f, kBlue, 0}};
    c.setScale(1.0f);
    EXPECT_EQ(Brush::fromGradient(across).colorAt(c, {25, 60}, r, 0, 4), 0xFF3F00BFu);

    Gradient three = down;
    three.stops.push_back({0.5f, kRed, 0});
    EXPECT_EQ(Brush::fromGradient(three).colorAt(c, {50, 100}, r, 0, 4), 0u);
}

TEST_F(BrushTest, SettingABrushSetsItsBlendIndexUnlessItHasNone) {
    Canvas& c = makeCanvas(10, 10);
    c.setBlendIndex(7);
    c.setBrush(Brush::withBlend(255, kRed));
    EXPECT_EQ(c.blendIndex(), 7);
    c.setBrush(Brush::withBlend(3, kRed));
    EXPECT_EQ(c.blendIndex(), 3);
    EXPECT_EQ(c.state().brush.kind, Brush::Blended);
}

TEST(LinearGradientTest, ReadsDirectionsAnglesAndStops) {
    struct Case {
        const char* name;
        std::vector<CSSValuePtr> args;
        bool valid;
        PointF direction;
        PointF corner;
        std::vector<GradientStop> stops;
    };
    const float nan = std::nanf("");
    const auto quarter = std::make_shared<CSSAngle>(std::numbers::pi / 2);
    const Case cases[] = {
        {"two colours: top to bottom",
         {color(kRed), color(kBlue)},
         true,
         {0, 0},
         {0, 1},
         {{0.0f, kRed, 0}, {1.0f, kBlue, 0}}},
        {"a quarter turn points right",
         {quarter, color(kRed), color(kBlue)},
         true,
         {0, 0},
         {-1, 0},
         {{0.0f, kRed, 0}, {1.0f, kBlue, 0}}},
        {"to top left",
         {list({word("to"), word("top"), word("left")}), color(kRed), color(kBlue)},
         true,
         {1, -1},
         {0, 1},
         {{0.0f, kRed, 0}, {1.0f, kBlue, 0}}},
        {"to left top",
         {list({word("to"), word("left"), word("top")}), color(kRed), color(kBlue)},
         true,
         {1, -1},
         {0, 1},
         {{0.0f, kRed, 0}, {1.0f, kBlue, 0}}},
        {"to right",
         {list({word("to"), word("right")}), color(kRed), color(kBlue)},
         true,
         {-1, 0},
         {0, 1},
         {{0.0f, kRed, 0}, {1.0f, kBlue, 0}}},
        {"offsets in pixels and percent",
         {color(kRed), list({color(kBlue), px(10)}),
          list({color(kRed), std::make_shared<CSSDistance>(50, CSSDistance::Percent)})},
         true,
         {0, 0},
         {0, 1},
         {{0.0f, kRed, 0}, {10.0f, kBlue, 1}, {0.5f, kRed, 0}}},
        {"three colours keep the middle unset",
         {color(kRed), color(kBlue), color(kRed)},
         true,
         {0, 0},
         {0, 1},
         {{0.0f, kRed, 0}, {nan, kBlue, 0}, {1.0f, kRed, 0}}},
        {"em offsets",
         {color(kRed), list({color(kBlue), std::make_shared<CSSDistance>(1, CSSDistance::Em)})},
         false,
         {},
         {},
         {}},
        {"one stop", {color(kRed)}, false, {}, {}, {}},
        {"a colour with an offset first reads as a direction",
         {list({color(kRed), px(10)}), color(kBlue)},
         false,
         {},
         {},
         {}},
        {"not 'to'", {list({word("from"), word("top")}), color(kRed), color(kBlue)}, false, {}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::optional<Gradient> g = parseLinearGradient(*function("linear-gradient", k.args));
        ASSERT_EQ(g.has_value(), k.valid);
        if (!k.valid)
            continue;
        EXPECT_EQ(g->kind, 2u);
        EXPECT_EQ(g->direction, k.direction);
        EXPECT_NEAR(g->corner.x, k.corner.x, 1e-6f);
        EXPECT_NEAR(g->corner.y, k.corner.y, 1e-6f);
        EXPECT_EQ(g->stops, k.stops);
    }
}

} // namespace
} // namespace F2::renderer::canvastest
