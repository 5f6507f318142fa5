#include "engine/text/UString.h"
#include "engine/ui/controls/UIBtnProgressBar.h"
#include "engine/ui/controls/UIBtnWithConfirm.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UICircleMultiProgressBar.h"
#include "engine/ui/controls/UICircleProgressBar.h"
#include "engine/ui/controls/UICurrencyAmount.h"
#include "engine/ui/controls/UIHsvPicker.h"
#include "engine/ui/controls/UIPlaceholderImage.h"
#include "engine/ui/controls/UIProgressBar.h"
#include "engine/ui/controls/UIScrollView.h"
#include "engine/ui/controls/UISectionList.h"
#include "engine/ui/controls/UISlider.h"
#include "engine/ui/controls/UISmallConfirmationButton.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/UIToggleBtns.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/element/testing/RedrawFixture.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/InputState.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using test::DrawingChange;

// The basic and composite widgets built from markup as the program builds them, with the program's faces,
// templates and theme, drawn only in the frames the tracker asks for.
class ControlsRedrawTest : public test::RedrawFixture {
protected:
    void SetUp() override {
        RedrawFixture::SetUp();
        if (IsSkipped())
            return;
        test::prepareCompositeMarkup();
    }
    template <class T> T* build(UIElement* parent, const std::string& markup) {
        return test::buildMarkup<T>(parent, markup);
    }
    // Styled with the theme, as a view is.
    void prepareArea(UIElement* area) override { ThemeManager::instance()->applyStyle(area); }
    UITextBox* focusedBox() {
        auto* box = build<UITextBox>(root, "textbox(t) x=20; y=20; w=280; h=40; {}");
        box->setText(UString::fromUtf8("abc"));
        box->setFocus();
        return box;
    }
};

TEST_F(ControlsRedrawTest, AnUnchangedWidgetIsNotDrawnAgainAndEachChangeOfItIsDrawnOnce) {
    const std::vector<test::WidgetKind> kinds = {
        {"button",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* button = build<UIButton>(parent, "button(b) x=20; y=20; w=200; h=40; {}");
             button->setColor(255, 255, 255, 255);
             button->setText(UString::fromUtf8("WIDE BUTTON"));
             return {
                 {"text", [button] { button->setText(UString::fromUtf8("OTHER")); }},
                 {"underline", [button] { button->setTextDecoration(UIButton::Underline, 0); }},
                 {"decoration style", [button] { button->setAttribute("textDecorationStyle", "double"); }},
                 {"selection",
                  [button] {
                      button->setTextSelectable(true);
                      button->selectAllText();
                  }},
                 {"selection colour",
                  [button] {
                      button->setTextSelectionColor(Color{255, 0, 0, 128});
                  }},
                 {"no selection", [button] { button->clearTextSelection(); }}};
         }},
        {"text box",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* box = build<UITextBox>(parent, "textbox(t) x=20; y=20; w=280; h=40; {}");
             box->setHint("Amount");
             return {{"text", [box] { box->setText(UString::fromUtf8("abc")); }},
                     {"pressed", [box] { box->onPress(10.0f, 20.0f); }},
                     {"caret",
                      [] {
                          InputState& input = InputState::instance();
                          input.pushKey(InputState::KeyRight, true, 20'000'000);
                          input.pushKey(InputState::KeyRight, false, 40'000'000);
                          input.processEvents();
                      }},
                     {"selection", [box] { box->setSelection(0, 2); }},
                     {"selection cleared", [box] { box->clearSelection(); }},
                     {"typed", [box] { box->onCharInput('d'); }},
                     {"text colour",
                      [box] {
                          box->setTextColor(Color{255, 0, 0, 255});
                      }},
                     {"password", [box] { box->setPassword(true); }},
                     {"unfocused", [box] { box->removeFocus(); }},
                     {"hint", [box] { box->setText(UString()); }},
                     {"placeholder colour", [box] {
                          box->setPlaceholderColor(Color{0, 255, 0, 255});
                      }}};
         }},
        {"circle progress",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* bar = build<UICircleProgressBar>(parent, "circle_progress(cp) w=84; h=84; x=8; y=8; {}");
             bar->setColorRGB(255, 0, 0);
             bar->setProgress(0.5, 0.0);
             return {{"ring colour",
                      [bar] {
                          bar->setRingColor(Color{0, 0, 255, 255});
                      }},
                     {"line width", [bar] { bar->setLineWidthFactor(0.2f); }},
                     {"progress", [bar] { bar->setProgress(1.0, 0.0); }},
                     {"full colour",
                      [bar] {
                          bar->setFullColor(Color{0, 255, 0, 255});
                      }},
                     {"no full colour", [bar] { bar->clearFullColor(); }}};
         }},
        {"circle multi progress",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* bar = build<UICircleMultiProgressBar>(
                 parent, "circle_multi_progress(cp) w=84; h=84; x=8; y=8; {}");
             bar->values = {0.5f};
             bar->colors = {Color{255, 0, 0, 255}};
             return {{"values",
                      [bar] {
                          bar->values = {0.25f, 0.5f};
                      },
                      true},
                     {"colours",
                      [bar] {
                          bar->colors = {Color{0, 255, 0, 255}, Color{0, 0, 255, 255}};
                      },
                      true},
                     {"line width", [bar] { bar->setAttribute("lineWidth", "10"); }}};
         }},
        {"colour picker",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* picker = build<UIHsvPicker>(parent, "hsvpicker(p) x=20; y=20; w=200; h=100; {}");
             picker->setCursor("white");
             picker->setCursorScale(8.0f);
             return {{"brightness", [picker] { picker->setBrightness(0.5f); }},
                     {"pressed", [picker] { picker->onPress(20.0f, 20.0f); }}};
         }},
        {"progress bar",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* bar = build<UIProgressBar>(parent, "progress_bar(pb) x=20; y=20; w=200; h=6; {}");
             bar->background()->setColor(64, 64, 64, 255);
             bar->fill()->setColor(255, 0, 0, 255);
             return {{"progress", [bar] { bar->setProgress(0.5f, 0.0); }}};
         }},
        {"button progress bar",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* bar =
                 build<UIBtnProgressBar>(parent, "btn_progress(bp) x=20; y=20; w=120; text=Loading; {}");
             return {{"text", [bar] { bar->setText(UString::fromUtf8("Done")); }}};
         }},
        {"toggle buttons",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* group = build<UIToggleBtns>(
                 parent,
                 "togglebtns(tb) x=10; y=10; w=auto; h=32; template=toggle_btns_auto_width; "
                 "classes=toggle_btn_bg; selectedId=1; {\n"
                 "    button(bWorldwide) class=clickable; w=60; h=32; classes=toggle_btn; text=World; {}\n"
                 "    button(bCountry) class=clickable; w=90; h=32; classes=toggle_btn; text=Here; {}\n"
                 "}");
             // The parts are built in the frames after, and then the buttons hooked up.
             env.runDueTasks();
             env.runDueTasks();
             group->setColor(40, 40, 40, 255);
             group->selectBackground()->setBackgroundImage("white");
             group->selectBackground()->setShader("default");
             group->selectBackground()->setColor(0, 0, 255, 255);
             return {{"selection", [group] { group->setSelectedIndex(0); }}};
         }},
        {"placeholder image",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* image =
                 build<UIPlaceholderImage>(parent, "placeholderimage(pi) x=20; y=20; w=64; h=64; {}");
             image->setPlaceholder("AB");
             return {{"placeholder", [image] { image->setPlaceholder("XY"); }}};
         }},
        {"currency amount",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* amount = build<UICurrencyAmount>(parent, "currencyAmount(ca) x=10; y=10; {}");
             amount->setAmount(12.5, 0, "USD", false);
             return {{"amount", [amount] { amount->setAmount(99.75, 0, "USD", false); }},
                     {"currency", [amount] { amount->setAmount(99.75, 0, "BTC", false); }}};
         }},
        {"button with confirmation",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* widget = build<UIBtnWithConfirm>(
                 parent, "btnWithConfirm(bClose) x=20; y=20; w=240; h=40; template=btn_with_confirm; {}");
             widget->setBtnText("Close");
             return {{"text", [widget] { widget->setBtnText("Close all"); }},
                     {"confirmation", [widget] { widget->showConfirm(); }}};
         }},
        {"small confirmation button",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* widget = build<UISmallConfirmationButton>(
                 parent, "smallConfirmationButton(bCloseAll) x=20; y=20; "
                         "template=bottom_portfolio_btn_with_confirm_small_new; w=90; h=24; {}");
             return {{"confirmation", [widget] { widget->showConfirm(); }}};
         }},
        {"slider",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* slider = build<UISlider>(parent, "slider(s) x=20; y=20; w=220; h=20; dir=horizontal; {\n"
                                                    "    panel(cursor) w=20; h=20; bg=white; {}\n"
                                                    "}");
             return {{"value", [slider] { slider->setValue(0.5f); }}};
         }},
        {"scroll view",
         [this](UIElement* parent) -> std::vector<DrawingChange> {
             auto* view = build<UIScrollView>(
                 parent, "scrollview(list) x=20; y=20; w=200; h=150; scroll=vertical; {\n"
                         "    panel(a) y=0; w=fill; h=100; bg=white; color=#FF0000FF; {}\n"
                         "    panel(b) y=100; w=fill; h=100; bg=white; color=#00FF00FF; {}\n"
                         "    panel(c) y=200; w=fill; h=100; bg=white; color=#0000FFFF; {}\n"
                         "    vscrollbar(bar) scroll_size=10; {}\n"
                         "}");
             return {{"scrolled", [view] { view->scrollTo({0.0f, 100.0f}); }}};
         }},
        {"section list",
         [](UIElement* parent) -> std::vector<DrawingChange> {
             auto* list = new UISectionList();
             list->setPosition(20.0f, 20.0f);
             list->setSize(200.0f, 150.0f);
             list->setAttribute("scroll", "vertical");
             parent->appendChild(list);
             for (int key = 0; key < 2; ++key) {
                 auto* area = new UIElement();
                 area->setWidthMode(SizeFill);
                 area->setHeight(200.0f);
                 area->setBackgroundImage("white");
                 area->setColor(key == 0 ? 255 : 0, key == 0 ? 0 : 255, 0, 255);
                 auto* anchor = new UIElement();
                 anchor->setWidthMode(SizeFill);
                 area->appendChild(anchor);
                 auto* header = new UIElement();
                 header->setSize(200.0f, 30.0f);
                 list->addSection(key, area, header, anchor);
             }
             return {{"scrolled", [list] { list->scrollTo({0.0f, 150.0f}); }}};
         }},
    };
    expectEachKindDrawnOnlyWhenChanged(kinds);
}

TEST_F(ControlsRedrawTest, AFocusedCaretIsDrawnOnlyWhenItBlinksAndNotAtAllWithoutFocus) {
    UITextBox* box = focusedBox();
    ASSERT_TRUE(settles());
    // The caret shows for 500 ms of every 900: it blinks twice a period, and only those frames are drawn.
    EXPECT_NEAR(drawnOf(113), 4, 1) << "1808 ms";
    box->removeFocus();
    ASSERT_TRUE(settles());
    EXPECT_EQ(drawnOf(113), 0);
    env.windowActive = false;
    box->setFocus();
    ASSERT_TRUE(settles());
    EXPECT_EQ(drawnOf(113), 0) << "no caret while the window is inactive";
    env.windowActive = true;
    EXPECT_TRUE(frame(false) || frame()) << "the caret comes back with the window";
}

TEST_F(ControlsRedrawTest, TextAnimationsAndRevealedDecorationsAreDrawnEveryFrameUntilTheyEnd) {
    auto* button = build<UIButton>(root, "button(b) x=20; y=20; w=200; h=40; {}");
    button->setText(UString::fromUtf8("12.34"));
    ASSERT_TRUE(settles());
    button->setTextAnimated(UString::fromUtf8("56.78"), 0, 200.0f);
    int frames = 0;
    while (button->textAnimation() && frames < 40) {
        EXPECT_TRUE(frame()) << frames;
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_FALSE(button->textAnimation());
    EXPECT_TRUE(settles());

    button->setTextDecoration(UIButton::Underline, 200);
    EXPECT_GE(drawnOf(12), 12) << "the underline is revealed over 200 ms";
    EXPECT_TRUE(settles());
}

} // namespace
} // namespace F2
