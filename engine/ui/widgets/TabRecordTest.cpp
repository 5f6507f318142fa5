#include "engine/ui/widgets/TabRecord.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/widgets/InputState.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

// An element that says it is a tab panel (kind 7), a check box (8) or a button (1).
class KindOf : public UIElement {
public:
    explicit KindOf(int kind) { m_kind = kind; }
};

class TabRecordTest : public ::testing::Test {
protected:
    TabRecordTest() {
        InputState::instance().resetForTesting();
        root->tabRecord().order = &order;
    }
    ~TabRecordTest() override {
        TabRecord::currentPageQuery() = nullptr;
        TabRecord::checkBoxToggle() = nullptr;
        if (UIElement* focused = UIElement::focusedElement())
            focused->removeFocus();
        delete root;
        UIElement::deletePending();
    }
    template <class T = UIElement, class... A> T* stop(UIElement* parent, A... args) {
        auto* element = new T(args...);
        element->tabRecord().tabStop = true;
        parent->appendChild(element);
        return element;
    }
    void press(int key) {
        InputState& input = InputState::instance();
        input.pushKey(key, true, 0);
        input.pushKey(key, false, 0);
        input.processEvents();
    }

    test::TestUIEnvironment env;
    std::vector<UIElement*> order;
    UIElement* root = new UIElement();
};

TEST_F(TabRecordTest, TabSkipsFieldsOfTabPanelPagesNotShown) {
    auto* panel = new KindOf(7);
    root->appendChild(panel);
    auto* first = new UIElement();
    auto* second = new UIElement();
    panel->appendChild(first);
    panel->appendChild(second);
    UIElement* before = stop(root);
    UIElement* onFirst = stop(stop(first)); // a field inside a group of the page
    UIElement* onSecond = stop(second);
    UIElement* shown = first;
    TabRecord::currentPageQuery() = [&](const UIElement* tabPanel) {
        return tabPanel == panel ? shown : nullptr;
    };

    EXPECT_TRUE(TabRecord::isFocusable(onFirst));
    EXPECT_FALSE(TabRecord::isFocusable(onSecond));
    before->setFocus();
    press(InputState::KeyTab);
    EXPECT_EQ(UIElement::focusedElement(), onFirst->parent());
    press(InputState::KeyTab);
    press(InputState::KeyTab);
    EXPECT_EQ(UIElement::focusedElement(), before) << "the page not shown was skipped";
    shown = second;
    press(InputState::KeyTab);
    EXPECT_EQ(UIElement::focusedElement(), onSecond);
}

TEST_F(TabRecordTest, SpaceTogglesAFocusedCheckBoxAndEnterPressesOnlyButtonsWithHandlers) {
    auto* checkBox = stop<KindOf>(root, 8);
    std::vector<UIElement*> toggled;
    TabRecord::checkBoxToggle() = [&](UIElement* element) { toggled.push_back(element); };
    EXPECT_TRUE(TabRecord::navigate(checkBox, InputState::KeySpace));
    EXPECT_EQ(toggled, std::vector<UIElement*>{checkBox});

    auto* button = stop<KindOf>(root, 1);
    UIElement* accept = stop(root);
    accept->tabRecord().setAcceptButton(true);
    int accepted = 0;
    accept->events().click.set([&](UIElement*) { return ++accepted > 0; });
    EXPECT_FALSE(TabRecord::navigate(button, InputState::KeyEnter))
        << "a button without click handlers does not look for the accept button";
    EXPECT_EQ(accepted, 0);
    int clicked = 0;
    root->events().click.set([&](UIElement* sender) { return sender == button && ++clicked > 0; });
    EXPECT_TRUE(TabRecord::navigate(button, InputState::KeyEnter)) << "its parent's handlers stand in";
    EXPECT_EQ(clicked, 1);

    accept->setAttribute("cancelButton", "true");
    accept->setAttribute("acceptButton", "false");
    EXPECT_FALSE(accept->tabRecordIfAny()->isCancelButton()) << "unmarking one role clears the other";
}

} // namespace
} // namespace F2
