#include "engine/ui/controls/UIRadioBox.h"

#include "engine/ui/controls/UIRadioButton.h"
#include "engine/ui/controls/testing/FormFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace F2 {
namespace {

class RadioBoxTest : public test::FormFixture {
protected:
    struct Calls {
        int changed = 0;
        int clicked = 0;
    };
    // A radio box of buttons "r0".."rN-1" from markup, with their notifications counted.
    UIRadioBox* makeBox(const std::string& buttons) {
        auto* box = buildAs<UIRadioBox>("radiobox(rbox) contentalign=stack|horizontal; {" + buttons + "}");
        if (!box)
            return nullptr;
        for (UIRadioButton* button : box->buttons()) {
            Calls& c = calls[button->name().str()];
            button->onChanged().assign(3, [&c](UICheckBox*) { return ++c.changed > 0; });
            button->onClick = [&c](UICheckBox*) { ++c.clicked; };
        }
        return box;
    }
    std::vector<bool> checkedStates(UIRadioBox* box) {
        std::vector<bool> states;
        for (UIRadioButton* button : box->buttons())
            states.push_back(button->isChecked());
        return states;
    }
    std::map<std::string, Calls> calls;
};

const char* fiveButtons = "radiobutton(r0) label=80%; {} radiobutton(r1) label=90%; {} "
                          "radiobutton(r2) label=100%; {} radiobutton(r3) label=110%; {} "
                          "radiobutton(r4) label=125%; {}";

TEST_F(RadioBoxTest, APointerPressChoosesTheButtonAndTheNextFrameUnchecksTheOthers) {
    UIRadioBox* box = makeBox(fiveButtons);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->buttons().size(), 5u);
    EXPECT_EQ(box->value(), nullptr) << "nothing is applied before a value or a refresh";

    auto* second = dynamic_cast<UIRadioButton*>(box->findChild("r1"));
    click(second);
    EXPECT_EQ(box->value(), second) << "stored at the press";
    EXPECT_FALSE(second->isChecked()) << "the look follows on the next frame";
    frame(16);
    EXPECT_EQ(checkedStates(box), (std::vector<bool>{false, true, false, false, false}));
    for (const auto& [name, c] : calls) {
        EXPECT_EQ(c.clicked, 1) << name << ": every button is notified on an apply";
        EXPECT_EQ(c.changed, name == "r1" ? 1 : 0) << name << ": only a change calls the handlers";
    }

    click(dynamic_cast<UIElement*>(box->findChild("r4")));
    frame(16);
    EXPECT_EQ(checkedStates(box), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(calls["r1"].changed, 2);
    EXPECT_EQ(calls["r4"].changed, 1);
    EXPECT_EQ(calls["r0"].clicked, 2);

    click(dynamic_cast<UIElement*>(box->findChild("r4")));
    frame(16);
    EXPECT_EQ(calls["r0"].clicked, 2) << "the chosen button again: no apply";
}

TEST_F(RadioBoxTest, TheKeyboardAndTheBoxesOwnRulesKeepTheGroupExclusive) {
    UIRadioBox* box = makeBox(fiveButtons);
    ASSERT_NE(box, nullptr);
    // A refresh without a value chooses the first button in document order.
    box->requestRefresh();
    frame(16);
    EXPECT_EQ(checkedStates(box), (std::vector<bool>{true, false, false, false, false}));

    UIRadioButton* third = box->buttons()[2];
    third->tabRecord().tabStop = true;
    third->setFocus();
    test::pressKey(InputState::KeySpace);
    frame(16);
    EXPECT_EQ(box->value(), box->buttons()[0]) << "Space does not choose a radio button";

    box->setValue(third);
    frame(16);
    EXPECT_EQ(checkedStates(box), (std::vector<bool>{false, false, true, false, false}));

    box->clear();
    EXPECT_EQ(box->value(), nullptr);
    UIBuilder::instance()->parser().buildFromText(box, "radiobutton(n0) {} radiobutton(n1) {}");
    box->requestRefresh();
    frame(16);
    ASSERT_EQ(box->buttons().size(), 2u);
    EXPECT_EQ(box->value(), box->buttons()[0]);
    EXPECT_TRUE(box->buttons()[0]->isChecked());
}

TEST_F(RadioBoxTest, ANestedBoxKeepsItsButtonsAndAButtonWithoutABoxChangesNothing) {
    auto* outer = buildAs<UIRadioBox>("radiobox(outer) contentalign=stack|vertical; {"
                                      "  radiobutton(o0) {}"
                                      "  panel() w=auto; h=auto; contentalign=stack|horizontal; {"
                                      "    radiobutton(o1) {}"
                                      "    radiobox(inner) w=auto; h=auto; contentalign=stack|horizontal; {"
                                      "      radiobutton(i0) {} radiobutton(i1) {} } } }");
    ASSERT_NE(outer, nullptr);
    auto* inner = dynamic_cast<UIRadioBox*>(outer->findChild("inner"));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(outer->buttons().size(), 2u) << "o0 and o1, not the inner box's";
    EXPECT_EQ(outer->buttons()[1]->name().str(), "o1");

    auto* innerSecond = dynamic_cast<UIRadioButton*>(outer->findChild("i1"));
    click(innerSecond);
    frame(16);
    EXPECT_EQ(inner->value(), innerSecond);
    EXPECT_EQ(outer->value(), nullptr);
    EXPECT_TRUE(innerSecond->isChecked());
    outer->requestRefresh();
    frame(16);
    EXPECT_TRUE(innerSecond->isChecked()) << "the outer apply leaves the inner buttons alone";
    EXPECT_TRUE(outer->buttons()[0]->isChecked());

    auto* lone = buildAs<UIRadioButton>("radiobutton(lone) y=300; {}");
    ASSERT_NE(lone, nullptr);
    bool rootPressed = false;
    root->events().press.set([&](UIElement*, float, float) { return rootPressed = true; });
    click(lone);
    frame(16);
    EXPECT_FALSE(lone->isChecked());
    EXPECT_FALSE(rootPressed) << "the press is consumed";
}

} // namespace
} // namespace F2
