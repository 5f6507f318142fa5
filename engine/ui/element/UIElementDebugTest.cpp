#include "engine/json/JsonStringBuilder.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/ui/element/DebugOverlay.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;

class UIElementDebugTest : public test::ElementFixture {
protected:
    std::string dump(UIElement* element) {
        json::JsonStringBuilder builder;
        builder.beginObject();
        element->writeJson(builder);
        builder.endObject();
        return builder.text();
    }
};

TEST_F(UIElementDebugTest, TheInspectionDumpDescribesGeometryStateAndLinks) {
    UIElement* list = add(root, 10, 20, 100, 100, "list");
    list->setClipChildren(true);
    UIElement* inside = add(list, 5, 5, 50, 10, "inside");
    inside->setColorFloats(1.0f, 0.5f, 0.0f, 1.0f);
    inside->addStyleClass("row");
    UIElement* outside = add(list, 0, 300, 50, 10, "outside");
    UIElement* hidden = add(root, 0, 0, 10, 10, "hidden");
    hidden->hide();
    UIElement* inHidden = add(hidden, 0, 0, 10, 10, "inHidden");
    UIElement* half = add(root, 0, 0, 10, 10, "half");
    half->setScaleX(0.5f);
    UIElement* doubled = add(half, 0, 0, 30, 10, "doubled");
    doubled->setScaleX(2.0f);
    root->updateLayout();

    UIElement orphan;
    EXPECT_NE(dump(&orphan).find("\"parent\":0,"), std::string::npos);

    const std::string text = dump(inside);
    EXPECT_NE(text.find("\"x\":15.000000,\"y\":25.000000,\"width\":50.000000,\"height\":10.000000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"color\":\"FF7F00FF\""), std::string::npos);
    EXPECT_NE(text.find("\"classes\":[\"row\"]"), std::string::npos);
    EXPECT_EQ(text.find("\"text\""), std::string::npos);
    EXPECT_EQ(text.find("\"children\""), std::string::npos);
    EXPECT_TRUE(json::parse(text.data(), text.size()).isObject()) << "valid JSON";

    const std::string out = dump(outside);
    EXPECT_NE(out.find("\"y\":320.000000"), std::string::npos) << "the full geometry";
    EXPECT_NE(out.find("\"ss_width\":0.000000,\"ss_height\":0.000000"), std::string::npos) << out;
    EXPECT_NE(dump(inHidden).find("\"visible\":false"), std::string::npos);
    EXPECT_NE(dump(doubled).find("\"width\":30.000000"), std::string::npos) << "the scales multiply to 1";
    EXPECT_NE(dump(list).find("\"children\":["), std::string::npos);
}

TEST_F(UIElementDebugTest, TheAreaModeDescribesTheElementsUnderThePointerBySize) {
    UIDebugSwitches::developerMode() = true;
    DebugOverlay& overlay = DebugOverlay::instance();
    overlay.setEnabled(true);
    UIElement* big = add(root, 0, 0, 300, 300, "big");
    add(big, 10, 10, 100, 100, "small");
    drawFrame();
    root->routePointerEvent(20, 20, PointerHover, 0, 1);
    drawFrame();
    ASSERT_FALSE(overlay.areas().empty());
    EXPECT_EQ(overlay.areas().back().name, "small") << "level 0: the smallest element";
    EXPECT_EQ(overlay.areas().back().level, 2);
    overlay.clear();
    overlay.setSelectedLevel(1);
    drawFrame();
    ASSERT_GE(overlay.areas().size(), 2u);
    EXPECT_EQ(overlay.areas().front().text, "Debug Element Area. Level: 1 of 3");
    EXPECT_EQ(overlay.areas().back().name, "big");
    overlay.clear();
    overlay.setEnabled(false);
    UIDebugSwitches::developerMode() = false;
    drawFrame();
    EXPECT_TRUE(overlay.isEmpty()) << "nothing without the developer switch";
}

TEST(DebugOverlay, LabelsAtOnePointStackAndTurnUpAtTheBottom) {
    std::vector<DebugOverlay::Box> placed;
    const DebugOverlay::Box first = DebugOverlay::place(placed, {100, 100, 50, 20}, 800, 600, 1, 1, 0);
    const DebugOverlay::Box second = DebugOverlay::place(placed, {100, 100, 50, 20}, 800, 600, 1, 1, 0);
    EXPECT_EQ(first.y, 100);
    EXPECT_EQ(second.y, 121);

    placed.clear();
    DebugOverlay::place(placed, {100, 560, 50, 20}, 800, 600, 1, 1, 0);
    const DebugOverlay::Box upper = DebugOverlay::place(placed, {100, 560, 50, 20}, 800, 600, 1, 1, 0);
    EXPECT_EQ(upper.y, 539) << "no room below: above the first";

    placed.clear();
    const DebugOverlay::Box wide = DebugOverlay::place(placed, {700, 10, 300, 20}, 800, 600, 1, 1, 0);
    EXPECT_EQ(wide.x, 499) << "ends 1 pixel inside the right edge";
}

} // namespace
} // namespace F2
