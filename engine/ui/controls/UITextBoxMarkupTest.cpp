#include "engine/base/testing/LogCapture.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/TextWidgetTags.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/testing/TextBoxFixture.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

using UITextBoxMarkupTest = test::TextBoxFixture;

TEST_F(UITextBoxMarkupTest, TheTagMakesATextBoxWhoseAttributesReadBackAsTheyWereSet) {
    registerTextWidgets();
    ASSERT_TRUE(UIBuilder::instance()->parser().buildFromText(
        root,
        "textbox(amount) w=300; h=40; maxLength=6; hint=Amount; textColor=#FF000080; cursorColor=#00FF00; "
        "selectOnFocus=true; focusAlpha=0.5; virtualKeyboard=false; isNumeric=true; maxLines=1; {}"));
    auto* box = dynamic_cast<UITextBox*>(root->findChild("amount"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->typeName().str(), "textbox");
    EXPECT_EQ(box->kind(), UITextBox::kKind);
    const std::unique_ptr<UIElement> made(ElementClassRegistry::instance().create("textbox"));
    EXPECT_NE(dynamic_cast<UITextBox*>(made.get()), nullptr);
    const struct {
        const char* name;
        const char* value;
    } readBack[] = {
        {"maxLength", "6"},
        {"hint", "Amount"},
        {"textColor", "#FF000080"},
        {"focusTextColor", "#FF000080"},   // unset: the text colour
        {"placeholderColor", "#FF000020"}, // unset: a quarter of the text colour's opacity
        {"focusPlaceholderColor", "#FF000020"},
        {"cursorColor", "#00FF00FF"},
        {"selectOnFocus", "true"},
        {"focusAlpha", "0.5"},
        {"virtualKeyboard", "false"},
        {"isEditable", "true"},
        {"isNumeric", "true"},
        {"type", ""},
        {"maxLines", "1"}, // the element's own attributes stay reachable
    };
    for (const auto& a : readBack)
        EXPECT_EQ(box->getAttribute(a.name), a.value) << a.name;
    box->setAttribute("maxLength", "many");
    EXPECT_EQ(box->maxLength(), 0u) << "not a number: unlimited";

    box->setAttribute("type", "fractional");
    box->setText(UString::fromUtf8("12.5"));
    const std::unique_ptr<UIElement> copy(box->clone());
    auto* twin = dynamic_cast<UITextBox*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->utf16Text().toUtf8(), "12.5");
    EXPECT_EQ(twin->getAttribute("textColor"), "#FF000080");
    EXPECT_EQ(twin->getAttribute("hint"), "Amount");
    EXPECT_EQ(twin->getAttribute("isNumeric"), "true");
    EXPECT_EQ(twin->validator(), nullptr) << "the validation is the owner's to set up again";
}

TEST_F(UITextBoxMarkupTest, TypeValuesSetUpWhatTheBoxAccepts) {
    const struct {
        const char* type;
        const char* typed;
        const char* text;
        int kind;
        const char* warning;
    } cases[] = {
        {"numeric", "1a2", "12", UITextBox::KindNumeric, nullptr},
        {"fractional", "1,2.3", "1.23", UITextBox::KindNumeric, nullptr},
        {"numeric.+2", "-1.234", "-1.23", UITextBox::KindNumeric, nullptr},
        {"numeric.2", "-1.5", "1.5", UITextBox::KindNumeric, nullptr},
        {"numeric.0", "1.5", "15", UITextBox::KindNumeric, nullptr},
        {"email", " a@b", "a@b", UITextBox::KindEmail, nullptr},
        {"phone_local", "+(2) 3", "(2)3", UITextBox::KindText, nullptr},
        {"text", "a b", "a b", UITextBox::KindText, nullptr},
        {"numeric.", "a", "a", UITextBox::KindText, "Wrong textbox type: fractional length not set"},
        {"bogus", "a", "a", UITextBox::KindText, "Unknown textbox type: bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        test::LogCapture log;
        UITextBox* box = addBox(10, 10, 300, 40, "box");
        box->setAttribute("type", "numeric");
        box->setAttribute("isNumeric", "false");
        box->setAttribute("type", c.type);
        drawFrame();
        box->setFocus();
        type(c.typed);
        EXPECT_EQ(box->utf16Text().toUtf8(), c.text);
        EXPECT_EQ(box->textInputKind(), c.kind);
        if (c.warning)
            EXPECT_TRUE(log.hasWarning(c.warning));
        else
            EXPECT_TRUE(log.warnings().empty());
        box->deleteLater();
        UIElement::deletePending();
    }
}

TEST_F(UITextBoxMarkupTest, ALocalisedHintFollowsTheLanguageAtEveryLayout) {
    const std::string key = "desktop.test.textbox.name-hint";
    MVLocalization::instance().addMessage(key, "Your name");
    UITextBox* box = addBox(10, 10, 300, 40, "box");
    box->setAttribute("hintLoc", key);
    drawFrame();
    EXPECT_EQ(box->hint().toUtf8(), "Your name");
    EXPECT_EQ(box->hintText(), key);
    MVLocalization::instance().addMessage(key, "Ihr Name");
    box->requestLayout(false, false);
    drawFrame();
    EXPECT_EQ(box->hint().toUtf8(), "Ihr Name");

    UITextBox* plain = addBox(10, 60, 300, 40, "plain");
    plain->setHint("Not a key");
    EXPECT_EQ(plain->hintText(), "Not a key");
    EXPECT_TRUE(plain->hintKey().empty());
}

} // namespace
} // namespace F2
