#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIScrollView.h"
#include "engine/ui/controls/UISlider.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/UIViewManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2 {
namespace {

// A button, a numeric text box and a free one for a date mask (both tab stops), a slider from 0 to 100 whose
// 20-wide cursor travels 200, and a 300-high list of ten 100-high bands.
constexpr const char* kScreen = R"(
panel(widgets) w=fill; h=fill; {
    button(ok) x=20; y=20; w=160; h=40; bg=white; text=OK; {}
    textbox(amount) x=20; y=80; w=240; h=40; type=numeric; tabStop=true; {}
    textbox(date) x=20; y=140; w=240; h=40; tabStop=true; {}
    slider(level) x=20; y=220; w=220; h=20; dir=horizontal; range=0,100; {
        panel(cursor) w=20; h=20; bg=white; {}
    }
    scrollview(list) x=340; y=20; w=200; h=300; scroll=vertical; {
        panel(band0) y=0; w=fill; h=100; bg=white; {}
        panel(band1) y=100; w=fill; h=100; {}
        panel(band2) y=200; w=fill; h=100; bg=white; {}
        panel(band3) y=300; w=fill; h=100; {}
        panel(band4) y=400; w=fill; h=100; bg=white; {}
        panel(band5) y=500; w=fill; h=100; {}
        panel(band6) y=600; w=fill; h=100; bg=white; {}
        panel(band7) y=700; w=fill; h=100; {}
        panel(band8) y=800; w=fill; h=100; bg=white; {}
        panel(band9) y=900; w=fill; h=100; {}
    }
}
)";

class WidgetsScreen final : public UIView {
public:
    WidgetsScreen() {
        element().setName("widgetsView");
        element().setWidthMode(SizeFullscreen);
        element().setHeightMode(SizeFullscreen);
    }
    const char* name() const override { return "widgets"; }

    // Built from the markup through the program's layout builder; false when a part is missing.
    bool build() {
        UILayout layout;
        layout.bind("ok", ok);
        layout.bind("amount", amount);
        layout.bind("date", date);
        layout.bind("level", level);
        layout.bind("list", list);
        layout.setText(kScreen);
        UIBuilder::instance()->build(&element(), layout);
        return layout.allBound();
    }

    UIButton* ok = nullptr;
    UITextBox* amount = nullptr;
    UITextBox* date = nullptr;
    UISlider* level = nullptr;
    UIScrollView* list = nullptr;
};

// The basic widgets in the running program: registered as at start-up, built from markup into a view the
// view manager shows, and driven by SDL events through the core's frame loop.
class WidgetsProgramTest : public test::ScreenProgramFixture<WidgetsScreen> {
protected:
    void setUpProgram() override {
        openScreen(std::make_unique<WidgetsScreen>(), 2);
        ASSERT_FALSE(HasFailure()) << "the screen lacks a part";
    }
    void TearDown() override {
        for (const std::string& line : m_log.warnings())
            ADD_FAILURE() << "logged: " << line;
        ProgramFixture::TearDown();
    }
    // Frames until the list's content rests; false when it never does.
    bool settle(UIScrollView* list, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            frames();
            if (!list->scrollable()->isMoving() && list->scrollable()->dragState() == UIDraggable::Idle)
                return true;
        }
        return false;
    }

    test::LogCapture m_log;
};

TEST_F(WidgetsProgramTest, AButtonClicksAndTextBoxesTakeTypedTextThroughValidationMaskAndTab) {
    WidgetsScreen& s = *m_screen;
    ASSERT_EQ(UIViewManager::instance().currentView(), &s);
    EXPECT_EQ(s.tabOrder(), (std::vector<UIElement*>{s.amount, s.date}));
    EXPECT_TRUE(s.amount->hasFocus()) << "the view gives the first tab stop the focus";
    EXPECT_TRUE(SDL_IsTextInputActive());
    s.date->setInputMask("##.##.####");
    int clicks = 0;
    s.ok->events().click.set([&clicks](UIElement*) {
        ++clicks;
        return true;
    });

    click(100, 40);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(s.ok->isDown());
    motion(100, 40);
    button(100, 40, true);
    EXPECT_TRUE(s.ok->isDown());
    drag({{{200, 200}}, {{300, 400}}});
    button(300, 400, false);
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    EXPECT_FALSE(s.ok->isDown());

    tap(SDL_SCANCODE_TAB, SDLK_TAB);
    ASSERT_TRUE(s.date->hasFocus()) << "Tab moves on to the next tab stop";
    click(60, 100);
    ASSERT_TRUE(s.amount->hasFocus()) << "a click puts the focus into the box";
    EXPECT_FALSE(s.date->hasFocus());
    text("12a3");
    EXPECT_EQ(s.amount->text(), "123") << "the numeric validation refuses the letter";

    tap(SDL_SCANCODE_TAB, SDLK_TAB);
    ASSERT_TRUE(s.date->hasFocus());
    text("31a12");
    EXPECT_EQ(s.date->text(), "3112") << "the mask refuses the letter and fills in the full stops";
    EXPECT_EQ(s.date->displayedText().toUtf8(), "31.12.");
    EXPECT_EQ(s.amount->text(), "123") << "the first box kept its text";

    // The global select-all shortcut reaches the focused box.
    key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    tap(SDL_SCANCODE_A, SDLK_a);
    key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    EXPECT_EQ(s.date->selectionRange(), (std::pair<std::uint32_t, std::uint32_t>{0, 4}));
    tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(s.date->text(), "");

    // Back with Shift+Tab; a click at the start of the drawn digits puts the caret before them.
    key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    tap(SDL_SCANCODE_TAB, SDLK_TAB);
    key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    ASSERT_TRUE(s.amount->hasFocus());
    frames(40); // not a second click of the one that focused the box
    click(41, 100);
    EXPECT_EQ(s.amount->caret(), 0u);
    text("9");
    EXPECT_EQ(s.amount->text(), "9123");

    const renderer::Image shot = capturePng("widgets.png");
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);
    EXPECT_EQ(pixelAt(shot, 24, 24), (std::vector<int>{255, 255, 255, 255})) << "the button's background";
    EXPECT_EQ(pixelAt(shot, 620, 460), (std::vector<int>{0x14, 0x1A, 0x20, 255}))
        << "the window's background";
    // The digits are light on the window's background; the date box is empty.
    const auto lightPixels = [&shot](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += pixelAt(shot, x, y)[0] > 128 ? 1 : 0;
        return count;
    };
    EXPECT_GT(lightPixels(20, 80, 260, 120), 40) << "the amount's digits";
    EXPECT_EQ(lightPixels(20, 140, 260, 180), 0) << "the empty date box";

    // Escape leaves the box, and the platform's text input stops with it.
    tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_FALSE(s.amount->hasFocus());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WidgetsProgramTest, TheListScrollsByWheelAndFlingAndTheSliderFollowsItsCursor) {
    WidgetsScreen& s = *m_screen;
    UIScrollView* list = s.list;
    ASSERT_NE(list->scrollable(), nullptr);
    EXPECT_EQ(list->scrollableSize(), (vec2f{200.0f, 1000.0f}));

    // One notch down: a step of 2 and its glide, snapped in the direction of motion.
    motion(440, 170);
    wheel(440, 170, -1.0f);
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->scrollPosition().y, 19.0f);
    wheel(440, 170, 1.0f);
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->scrollPosition().y, 0.0f) << "a notch up comes back to the top";

    // Dragged up 40 in four frames and let go while moving: the content follows, then glides on.
    button(440, 280, true);
    drag({{{440, 270}}, {{440, 260}}, {{440, 250}}, {{440, 240}}});
    EXPECT_NEAR(list->scrollPosition().y, 40.0f, 1e-3f) << "the content follows the pointer";
    button(440, 240, false);
    std::vector<float> glide{list->scrollPosition().y};
    for (int i = 0; i < 5; ++i) {
        frames();
        glide.push_back(list->scrollPosition().y);
    }
    for (std::size_t i = 1; i < glide.size(); ++i)
        EXPECT_GT(glide[i], glide[i - 1]) << "still moving " << i << " frames after the release";
    ASSERT_TRUE(settle(list));
    const float rest = list->scrollPosition().y;
    EXPECT_GT(rest, glide.back() + 50.0f) << "the inertia carried it on";
    EXPECT_LT(rest, 700.0f) << "it slowed to a stop before the end";
    EXPECT_EQ(rest, std::round(rest)) << "at rest on a whole pixel";

    std::vector<float> values;
    const auto keep = s.level->valueChanged.connect([&values](float v) { values.push_back(v); });
    ASSERT_NE(s.level->cursor(), nullptr);
    button(30, 230, true);
    drag({{{80, 230}}, {{130, 230}}});
    EXPECT_FLOAT_EQ(s.level->value(), 50.0f) << "half the travel";
    drag({{{400, 230}}});
    button(400, 230, false);
    frames(2);
    EXPECT_FLOAT_EQ(s.level->value(), 100.0f) << "dragged past the end: the end";
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 100.0f);
    EXPECT_EQ(list->scrollPosition().y, rest) << "the slider's drag leaves the list alone";
}

} // namespace
} // namespace F2
