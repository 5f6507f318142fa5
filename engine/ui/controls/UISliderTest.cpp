#include "engine/ui/controls/UISlider.h"

#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/testing/ScrollFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

class UISliderTest : public test::ScrollFixture {
protected:
    UISlider* slider(const char* name) { return dynamic_cast<UISlider*>(root->findChild(name)); }
};

TEST_F(UISliderTest, DraggedThroughThePointerToItsEndsAndBetween) {
    // A 220-wide slider at (100, 100) with a 20-wide cursor: the cursor travels 200.
    build("slider(s) x=100; y=100; w=220; h=20; dir=horizontal; {\n"
          "    panel(cursor) w=20; h=20; {}\n"
          "    panel(track) w=fill; h=4; {}\n"
          "}");
    UISlider* s = slider("s");
    ASSERT_NE(s, nullptr);
    steps(2);
    ASSERT_NE(s->cursor(), nullptr);
    EXPECT_EQ(s->findChild("cursor")->parent(), s->cursor()) << "the cursor's visual";
    EXPECT_EQ(s->findChild("track")->parent(), s);
    EXPECT_FALSE(s->isVertical());
    EXPECT_EQ(s->cursor()->bounds(), (DragPhysics::Bounds{0.0f, 0.0f, 200.0f, 0.0f}));

    std::vector<float> emitted;
    const auto keep = s->valueChanged.connect([&](float v) { emitted.push_back(v); });
    std::vector<float> handled;
    s->onValueChanged.assign(1, [&](UISlider*, float v) { return handled.push_back(v), true; });

    press(265, 110);
    step();
    EXPECT_FLOAT_EQ(s->value(), 0.75f) << "a press at 75 % of the length jumps there";
    EXPECT_FLOAT_EQ(s->cursor()->x(), 150.0f);
    ASSERT_FALSE(emitted.empty());
    EXPECT_FLOAT_EQ(emitted.back(), 0.75f);
    EXPECT_EQ(handled, emitted);

    struct Move {
        float x;
        float value;
        const char* why;
    };
    const Move moves[] = {
        {285, 0.85f, "the drag continues from the pressed point"},
        {500, 1.0f, "past the end: the cursor stops at its end"},
        {400, 1.0f, "moving back while the pointer is still beyond the end moves nothing"},
        {310, 0.55f, "back inside: it follows again"},
        {50, 0.0f, "past the start"},
    };
    for (const Move& m : moves) {
        dragTo(m.x, 110);
        step();
        EXPECT_FLOAT_EQ(s->value(), m.value) << m.why;
    }
    release(50, 110);
    steps(2);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    EXPECT_EQ(s->cursor()->dragState(), UIDraggable::Idle);
    EXPECT_FLOAT_EQ(emitted.back(), 0.0f);

    s->cursor()->hold();
    s->onPress(110.0f, 10.0f);
    EXPECT_FLOAT_EQ(s->value(), 0.0f) << "a press while the cursor moves does nothing";
    s->cursor()->unhold();
}

TEST_F(UISliderTest, AttributesRangeAndAxis) {
    build("slider(v) w=20; h=220; range=1,0; value=1; { panel(cursor) w=20; h=20; {} }");
    UISlider* v = slider("v");
    ASSERT_NE(v, nullptr);
    steps(20);
    EXPECT_TRUE(v->isVertical()) << "vertical until dir says otherwise";
    EXPECT_EQ(v->getAttribute("range"), "1,0");
    EXPECT_FLOAT_EQ(v->cursor()->y(), 0.0f) << "a backward range puts 1 at the top";
    v->setAttribute("value", "0");
    EXPECT_FLOAT_EQ(v->cursor()->y(), 200.0f);
    v->setAttribute("value", "0.5");
    EXPECT_FLOAT_EQ(v->cursor()->y(), 100.0f);

    struct Case {
        const char* name;
        const char* value;
        const char* readBack;
    };
    const Case cases[] = {
        {"range", "7", "1,0"},
        {"value", "5", "1"},
        {"value", "-3", "0"},
        {"range", "0,10", "0,10"},
        {"value", "2.5", "2.5"},
        {"dir", "horizontal", "horizontal"},
        {"dir", "sideways", "horizontal"},
        {"dir", "vertical", "vertical"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(v->setAttribute(c.name, c.value));
        EXPECT_EQ(v->getAttribute(c.name), c.readBack) << c.name << "=" << c.value;
    }
    EXPECT_EQ(v->cursor()->flags() & 0x03u, 0x01u) << "only the vertical bit after horizontal then vertical";
    v->setAttribute("cursor_classes", "knob big");
    EXPECT_TRUE(v->cursor()->hasStyleClass("knob"));
    EXPECT_TRUE(v->cursor()->hasStyleClass("big"));
}

} // namespace
} // namespace F2
