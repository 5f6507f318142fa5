#include "engine/ui/traderoom/UITextInputLayout.h"

#include "engine/renderer/TextLayout.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/traderoom/testing/InputsFixture.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

class TextInputLayoutTest : public test::InputsFixture {
protected:
    UITextInputLayout* make(const std::string& attributes) {
        UITextInputLayout* field = buildAs<UITextInputLayout>(
            "textinputlayout(field) x=20; y=20; w=300; label=Name; caption=As in your passport; "
            "placeholder=First name; " +
            attributes + " {}");
        if (field && field->textBox()) {
            frame();
            field->textBox()->setFocus();
        }
        return field;
    }
    static float topMargin(UITextInputLayout* field) { return field->textBox()->textMargins().top; }
    static int verticalAlignment(UITextInputLayout* field) {
        return field->textBox()->textLayout().verticalAlignment();
    }
};

TEST_F(TextInputLayoutTest, AFloatingPlaceholderRisesWithTheFirstCharacterAndDropsWhenTheTextIsGone) {
    UITextInputLayout* field = make("placeholderPosition=float|top;");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->placeholderButton(), nullptr);
    UIButton* placeholder = field->placeholderButton();
    int changes = 0;
    field->textChangedCallback = [&](UITextInputLayout* layout) {
        EXPECT_EQ(layout, field);
        ++changes;
    };
    EXPECT_EQ(field->textBox()->hint().toUtf8(), "First name");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(verticalAlignment(field), 1) << "the layout's own: middle";
    const float restingTop = topMargin(field);

    type("A");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_TRUE(placeholder->hasAnimationGroup()) << "fading in";
    EXPECT_EQ(placeholder->text(), "First name");
    const auto around = placeholder->getMargins();
    EXPECT_FLOAT_EQ(topMargin(field), placeholder->getHeight() + around.top + around.bottom);
    EXPECT_GT(topMargin(field), restingTop);
    EXPECT_EQ(verticalAlignment(field), 0) << "the text sits below the label";
    run(100);
    EXPECT_FALSE(placeholder->hasAnimationGroup());
    EXPECT_FLOAT_EQ(placeholder->opacity(), 1.0f);

    type("nna");
    EXPECT_FALSE(placeholder->hasAnimationGroup()) << "no second fade";
    EXPECT_EQ(field->text(), "Anna");
    for (int i = 0; i < 4; ++i)
        key(InputState::KeyBackspace);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_FLOAT_EQ(topMargin(field), restingTop);
    EXPECT_EQ(verticalAlignment(field), 1);
    EXPECT_EQ(changes, 8);
}

TEST_F(TextInputLayoutTest, InAutoModeThePlaceholderNeverShowsAndTheTextIsCentred) {
    UITextInputLayout* field = make("placeholderPosition=somewhere;");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getAttribute("placeholderPosition"), "auto");
    type("Anna");
    EXPECT_FALSE(field->placeholderButton()->isVisible());
    EXPECT_EQ(verticalAlignment(field), 1);
    EXPECT_EQ(field->getAttribute("placeholder"), "First name");
    EXPECT_EQ(field->getAttribute("label"), "Name");
    EXPECT_EQ(field->getAttribute("caption"), "As in your passport");
}

TEST_F(TextInputLayoutTest, TheTypeGoesToTheBoxAndTheHelpIconFollowsItsTooltip) {
    UITextInputLayout* field = make("type=numeric;");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->textBox()->isNumeric());
    EXPECT_EQ(field->getAttribute("type"), "textinputlayout");
    type("12a");
    EXPECT_EQ(field->text(), "12");

    ASSERT_NE(field->infoButton(), nullptr);
    field->setInfoTooltip("Why we ask");
    EXPECT_TRUE(field->infoButton()->isVisible());
    field->setInfoTooltip("");
    EXPECT_FALSE(field->infoButton()->isVisible());
}

} // namespace
} // namespace F2
