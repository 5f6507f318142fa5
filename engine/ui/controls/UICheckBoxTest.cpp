#include "engine/ui/controls/UICheckBox.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/text/UString.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UIRadioButton.h"
#include "engine/ui/controls/testing/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

class CheckBoxTest : public test::FormFixture {
protected:
    // Counts the calls of both notifications of the box.
    struct Calls {
        int changed = 0;
        int clicked = 0;
    };
    void count(UICheckBox* box, Calls& calls) {
        box->onChanged().assign(3, [&calls](UICheckBox*) { return ++calls.changed > 0; });
        box->onClick = [&calls](UICheckBox*) { ++calls.clicked; };
    }
};

TEST_F(CheckBoxTest, TheInitialValueIsAppliedAtTheBuildAsOneChange) {
    for (const bool initial : {true, false}) {
        SCOPED_TRACE(initial);
        auto* box = new UICheckBox();
        root->appendChild(box);
        box->setAttribute("checked", initial ? "true" : "false");
        Calls calls;
        count(box, calls);
        box->buildParts();
        ASSERT_NE(box->checkPart(), nullptr);
        ASSERT_NE(box->textPart(), nullptr);
        ASSERT_NE(box->clickPart(), nullptr);
        EXPECT_EQ(box->isChecked(), initial);
        EXPECT_EQ(box->checkPart()->isVisible(), initial);
        EXPECT_EQ(calls.changed, 1) << "from unset to the markup value";
        EXPECT_EQ(calls.clicked, 0);

        box->setChecked(initial);
        EXPECT_EQ(calls.changed, 1) << "the same value changes nothing";
        box->setCheckedAndNotify(initial);
        EXPECT_EQ(calls.changed, 1);
        EXPECT_EQ(calls.clicked, 1) << "onClick runs also without a change";
    }
}

TEST_F(CheckBoxTest, APointerPressOnThePressPartTogglesAndIsConsumed) {
    auto* box = buildAs<UICheckBox>("checkbox(cb) label=Remember me; checked=true; {}");
    ASSERT_NE(box, nullptr);
    Calls calls;
    count(box, calls);
    bool rootPressed = false;
    root->events().press.set([&](UIElement*, float, float) { return rootPressed = true; });
    EXPECT_EQ(box->textPart()->text(), "Remember me") << "an unknown key shows as written";

    click(box->checkPart());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->checkPart()->isVisible());
    EXPECT_EQ(calls.changed, 1);
    EXPECT_EQ(calls.clicked, 1);
    EXPECT_FALSE(rootPressed) << "the press goes no further";
    EXPECT_EQ(box->getAttribute("checked"), "true") << "the markup value, not the live state";

    json::JsonStringBuilder dump;
    dump.beginObject();
    box->writeJson(dump);
    dump.endObject();
    EXPECT_NE(dump.text().find("\"selected\":false"), std::string::npos) << dump.text();

    click(box->textPart());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(calls.changed, 2);
    EXPECT_EQ(calls.clicked, 2);
}

TEST_F(CheckBoxTest, SpaceTogglesAFocusedCheckBoxButNotARadioButton) {
    auto* box = buildAs<UICheckBox>("checkbox(cb) {}");
    auto* radio = buildAs<UIRadioButton>("radiobutton(rb) {}");
    ASSERT_TRUE(box && radio);
    Calls boxCalls, radioCalls;
    count(box, boxCalls);
    count(radio, radioCalls);
    frame(0);

    box->tabRecord().tabStop = true;
    box->setFocus();
    test::pressKey(InputState::KeySpace);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(boxCalls.clicked, 1);
    test::pressKey(InputState::KeySpace);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(boxCalls.changed, 2);

    radio->tabRecord().tabStop = true;
    radio->setFocus();
    test::pressKey(InputState::KeySpace);
    EXPECT_FALSE(radio->isChecked());
    EXPECT_EQ(radioCalls.clicked + radioCalls.changed, 0);
}

TEST_F(CheckBoxTest, TheCommentIsHiddenWhileEmptyOnlyWhenAsked) {
    // The template's root attribute is applied at the build, after the markup's own value, and wins.
    auto* box = buildAs<UICheckBox>(
        "checkbox(cb) template=checkbox_with_comment; hide_empty_comment=false; label=Notify; {}");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->commentPart(), nullptr);
    EXPECT_EQ(box->clickPart(), nullptr);
    EXPECT_TRUE(box->hidesEmptyComment());
    EXPECT_FALSE(box->commentPart()->isVisible());

    box->setCommentString("Also by e-mail");
    EXPECT_TRUE(box->commentPart()->isVisible());
    EXPECT_EQ(box->commentPart()->text(), "Also by e-mail");
    box->setComment(UString());
    EXPECT_FALSE(box->commentPart()->isVisible());
    box->setAttribute("hide_empty_comment", "false");
    EXPECT_TRUE(box->commentPart()->isVisible()) << "shown even when empty";

    // Without a press part the whole box takes the presses.
    Calls calls;
    count(box, calls);
    click(box->commentPart());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(calls.clicked, 1);
}

TEST_F(CheckBoxTest, AnUnknownTemplateBuildsNothingAndPartSettersDoNothing) {
    auto* box = buildAs<UICheckBox>("checkbox(cb) template=no_such_template; checked=true; {}");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->childList().empty());
    EXPECT_FALSE(box->isChecked()) << "the state stays as constructed";
    box->setText(UString::fromUtf8("x"));
    box->setCommentString("y");
    click(box);
    EXPECT_FALSE(box->isChecked()) << "no press handler";
}

TEST_F(CheckBoxTest, ACloneKeepsTheStateTextsAndPartsButNoCallbacks) {
    auto* box = buildAs<UICheckBox>(
        "checkbox(cb) template=checkbox_with_comment; label=Agree; comment=Read first; checked=true; {}");
    ASSERT_NE(box, nullptr);
    int clicked = 0;
    box->onClick = [&](UICheckBox*) { ++clicked; };
    box->onChanged().set([](UICheckBox*) { return true; });
    std::unique_ptr<UIElement> copy(box->clone());
    auto* clone = dynamic_cast<UICheckBox*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isChecked());
    EXPECT_EQ(clone->label(), "Agree");
    EXPECT_EQ(clone->comment(), "Read first");
    ASSERT_NE(clone->textPart(), nullptr);
    EXPECT_NE(clone->textPart(), box->textPart());
    EXPECT_EQ(clone->textPart()->text(), "Agree");
    ASSERT_NE(clone->commentPart(), nullptr);
    EXPECT_NE(clone->checkPart(), nullptr);
    EXPECT_NE(clone->boxPart(), nullptr);
    EXPECT_FALSE(clone->onClick);
    EXPECT_FALSE(clone->initiallyChecked());
    clone->setCheckedAndNotify(false);
    EXPECT_EQ(clicked, 0);
}

using CheckBoxDrawTest = test::FormDeviceFixture;

// The check mark's centre and a point of the comment line, lit only while they are shown.
TEST_F(CheckBoxDrawTest, TheCheckMarkAndTheCommentAreDrawnWhileShown) {
    auto* box = buildAs<UICheckBox>("checkbox(cb) x=20; y=20; template=checkbox_with_comment; "
                                    "label=Agree; comment=WWWWWWWW; checked=true; {}");
    ASSERT_NE(box, nullptr);
    box->checkPart()->setColor(255, 255, 255, 255);
    box->commentPart()->setColor(255, 255, 255, 255);
    renderer::api::PixelData shown = drawn();
    const auto mark = box->checkPart()->getGlobalRect(false);
    const int mx = static_cast<int>((mark.left + mark.right) / 2);
    const int my = static_cast<int>((mark.top + mark.bottom) / 2);
    EXPECT_GT(renderer::canvastest::GlCanvasFixture::pixel(shown, mx, my)[0], 200) << "the white check mark";
    const auto comment = box->commentPart()->getGlobalRect(false);
    int lit = 0;
    for (int y = static_cast<int>(comment.top); y < static_cast<int>(comment.bottom); ++y) {
        for (int x = static_cast<int>(comment.left); x < static_cast<int>(comment.right); ++x)
            lit += renderer::canvastest::GlCanvasFixture::pixel(shown, x, y)[0] > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 10) << "the comment's text";

    box->setChecked(false);
    box->setComment(UString());
    renderer::api::PixelData cleared = drawn();
    EXPECT_LT(renderer::canvastest::GlCanvasFixture::pixel(cleared, mx, my)[0], 128)
        << "the box's own grey shows";
}

} // namespace
} // namespace F2
