#include "engine/ui/traderoom/UIToggleableButton.h"

#include "engine/ui/traderoom/testing/InputsFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

class ToggleButtonTest : public test::InputsFixture {
protected:
    UIToggleableButton* make(const std::string& attributes = "") {
        UIToggleableButton* button = buildAs<UIToggleableButton>(
            "toggle_button(tb) x=10; y=10; w=80; h=30; text=Expiry; " + attributes + " {}");
        if (button)
            m_keep = button->toggledChanged.connect([this](const bool* on) { changes.push_back(*on); });
        return button;
    }

    std::vector<bool> changes;

private:
    connection m_keep;
};

TEST_F(ToggleButtonTest, ClicksFlipTheStateAndTheSelectedLookAndAnnounceEachChange) {
    UIToggleableButton* button = make();
    ASSERT_NE(button, nullptr);
    int handled = 0;
    button->toggledHandlers().setKeyed(1, [&](UIElement* e) {
        EXPECT_EQ(e, button);
        return ++handled, true;
    });
    click(button);
    EXPECT_TRUE(button->isToggled());
    EXPECT_TRUE(button->styleStateFlag(StyleRecord::Selected));
    click(button);
    EXPECT_FALSE(button->isToggled());
    EXPECT_FALSE(button->styleStateFlag(StyleRecord::Selected));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(handled, 2);
}

TEST_F(ToggleButtonTest, TheAttributeSetsTheStateWithoutFlippingAndReadsBack) {
    UIToggleableButton* button = make("toggled=true;");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isToggled());
    EXPECT_EQ(button->getAttribute("text"), "Expiry") << "the button's own attributes still answer";
    button->setAttribute("toggled", "true");
    EXPECT_TRUE(changes.empty()) << "unchanged: no announcement";
    const std::vector<std::pair<const char*, bool>> texts = {
        {"false", false}, {"1", true}, {"0", false}, {"ON", true}};
    for (const auto& [text, on] : texts) {
        button->setAttribute("toggled", text);
        EXPECT_EQ(button->getAttribute("toggled"), on ? "true" : "false") << text;
    }
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(button->typeName().view(), "toggle_button");
}

} // namespace
} // namespace F2
