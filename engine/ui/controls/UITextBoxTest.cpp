#include "engine/ui/controls/UITextBox.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/TextLayout.h"
#include "engine/ui/controls/TextInputMask.h"
#include "engine/ui/controls/testing/TextBoxFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using K = InputState::Key;

class UITextBoxTest : public test::TextBoxFixture {
protected:
    // A focused one-line (or multi-line) box holding the text, drawn once.
    UITextBox* focusedBox(const std::string& text, bool multiLine = false) {
        UITextBox* box = addBox(10, 10, 400, multiLine ? 200 : 40, "box");
        if (multiLine)
            box->setMaxLines(5);
        box->setText(UString::fromUtf8(text));
        drawFrame();
        box->setFocus();
        return box;
    }
    static std::string textOf(UITextBox* box) { return box->utf16Text().toUtf8(); }
};

TEST_F(UITextBoxTest, EditingKeysMoveTheCaretSelectAndDelete) {
    constexpr std::int32_t none = -1;
    const struct {
        const char* name;
        const char* text;
        bool multiLine;
        std::int32_t anchor; // selection anchor before the keys, none for a plain caret
        std::uint32_t caret;
        std::vector<std::vector<std::int32_t>> presses;
        const char* result;
        std::uint32_t caretAfter;
        std::int32_t extentAfter;
    } cases[] = {
        {"Shift+Left twice from the end",
         "abc",
         false,
         none,
         3,
         {{K::KeyShift, K::KeyLeft}, {K::KeyShift, K::KeyLeft}},
         "abc",
         1,
         2},
        {"Left clears the selection", "abc", false, 3, 1, {{K::KeyLeft}}, "abc", 0, 0},
        {"Alt+Left neither moves nor keeps the selection",
         "abc",
         false,
         3,
         1,
         {{K::KeyAlt, K::KeyLeft}},
         "abc",
         1,
         0},
        {"Control+Left by words", "one two", false, none, 7, {{K::KeyControl, K::KeyLeft}}, "one two", 4, 0},
        {"Control+Right by words",
         "one two",
         false,
         none,
         0,
         {{K::KeyControl, K::KeyRight}},
         "one two",
         3,
         0},
        {"Right at the end stays", "ab", false, none, 2, {{K::KeyRight}}, "ab", 2, 0},
        {"Shift+Home anchors in a one-line box",
         "abc",
         false,
         none,
         2,
         {{K::KeyShift, K::KeyHome}},
         "abc",
         0,
         2},
        {"Shift+Home clears in a multi-line box",
         "abc",
         true,
         none,
         2,
         {{K::KeyShift, K::KeyHome}},
         "abc",
         0,
         0},
        {"End", "abc", false, none, 0, {{K::KeyEnd}}, "abc", 3, 0},
        {"Up and Down keep the column", "ab\nab", true, none, 5, {{K::KeyUp}}, "ab\nab", 2, 0},
        {"Down from the first line", "ab\nab", true, none, 1, {{K::KeyDown}}, "ab\nab", 4, 0},
        {"Backspace", "abc", false, none, 2, {{K::KeyBackspace}}, "ac", 1, 0},
        {"Backspace at the start", "ab", false, none, 0, {{K::KeyBackspace}}, "ab", 0, 0},
        {"Delete at the end", "ab", false, none, 2, {{K::KeyDelete}}, "ab", 2, 0},
        {"Backspace takes the selection", "hello", false, 1, 4, {{K::KeyBackspace}}, "ho", 1, 0},
        {"Control+Backspace takes the last word",
         "ab cd",
         false,
         none,
         5,
         {{K::KeyControl, K::KeyBackspace}},
         "ab ",
         3,
         0},
        {"Control+Delete takes two spaces",
         "  x",
         false,
         none,
         0,
         {{K::KeyControl, K::KeyDelete}},
         "x",
         0,
         0},
        {"Delete takes the combining marks with their base",
         "e\xCC\x81\xCC\xA3x",
         false,
         none,
         0,
         {{K::KeyDelete}},
         "x",
         0,
         0},
        {"Left skips a combining mark", "ae\xCC\x81", false, none, 3, {{K::KeyLeft}}, "ae\xCC\x81", 1, 0},
        {"Backspace takes a whole emoji",
         "a\xF0\x9F\x98\x80",
         false,
         none,
         2,
         {{K::KeyBackspace}},
         "a",
         1,
         0},
        {"Tab in a multi-line box types four spaces", "a", true, none, 1, {{K::KeyTab}}, "a    ", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UITextBox* box = focusedBox(c.text, c.multiLine);
        if (c.anchor == none)
            box->setCaretPosition(c.caret);
        else
            box->setSelection(static_cast<std::uint32_t>(c.anchor), c.caret);
        for (const auto& combination : c.presses) {
            InputState& input = InputState::instance();
            for (std::int32_t code : combination)
                input.pushKey(code, true, nextTime());
            for (auto it = combination.rbegin(); it != combination.rend(); ++it)
                input.pushKey(*it, false, nextTime());
            input.processEvents();
        }
        EXPECT_EQ(textOf(box), c.result);
        EXPECT_EQ(box->caret(), c.caretAfter);
        EXPECT_EQ(box->selectionExtent(), c.extentAfter);
        box->deleteLater();
        UIElement::deletePending();
    }
}

TEST_F(UITextBoxTest, TypedCharactersReachOnlyTheFocusedEditableBox) {
    UITextBox* box = addBox(10, 10, 400, 40, "box");
    UITextBox* other = addBox(10, 100, 400, 40, "other");
    drawFrame();
    std::vector<std::string> changes;
    int callbacks = 0;
    auto keep = box->textChanged.connect([&](std::string text) { changes.push_back(std::move(text)); });
    box->changeCallback = [&](UITextBox*) { ++callbacks; };

    type("lost");
    EXPECT_TRUE(box->isEmpty()) << "nothing is focused yet";
    click(100, 30);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(env.textInputActive) << "the focus turns the platform's text input on";
    type("h\xC3\xA9\x01\x7F\xD7\x90y\xF0\x9F\x98\x80");
    EXPECT_EQ(textOf(box), "h\xC3\xA9y\xF0\x9F\x98\x80")
        << "controls, DEL and unsupported scripts are dropped";
    EXPECT_EQ(box->caret(), 4u);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes.back(), "h\xC3\xA9y\xF0\x9F\x98\x80");
    EXPECT_EQ(callbacks, 4);
    EXPECT_TRUE(other->isEmpty());

    box->setText(UString::fromUtf8("from code"));
    EXPECT_EQ(changes.size(), 4u) << "setting the text from code tells nobody";
    box->setEditable(false);
    type("x");
    key(K::KeyBackspace);
    EXPECT_EQ(textOf(box), "from code") << "a box that cannot be edited takes neither typing nor deletion";

    click(100, 120);
    EXPECT_TRUE(other->hasFocus());
    type("o");
    EXPECT_EQ(textOf(other), "o");
    EXPECT_EQ(textOf(box), "from code");
}

TEST_F(UITextBoxTest, UndoRedoAndTheClipboardThroughTheGlobalShortcuts) {
    UITextBox* box = focusedBox("");
    type("ab");
    keys({K::KeyControl, K::KeyZ});
    EXPECT_EQ(textOf(box), "") << "a run of typing is one step";
    keys({K::KeyControl, K::KeyZ});
    EXPECT_EQ(textOf(box), "ab") << "a second undo swaps back";
    keys({K::KeyControl, K::KeyZ});
    keys({K::KeyControl, K::KeyY});
    EXPECT_EQ(textOf(box), "ab") << "redo after an undo";
    keys({K::KeyControl, K::KeyY});
    EXPECT_EQ(textOf(box), "ab") << "nothing to redo";

    type(" cd");
    keys({K::KeyControl, K::KeyA});
    EXPECT_EQ(box->selectionRange(), std::make_pair(0u, 5u));
    keys({K::KeyControl, K::KeyC});
    EXPECT_EQ(env.clipboard, "ab cd");
    keys({K::KeyControl, K::KeyX});
    EXPECT_EQ(textOf(box), "");
    keys({K::KeyControl, K::KeyShift, K::KeyZ});
    EXPECT_EQ(textOf(box), "ab cd") << "Control+Shift+Z undoes the cut";

    box->setCaretPosition(2);
    env.clipboard = "XY";
    keys({K::KeyControl, K::KeyV});
    EXPECT_EQ(textOf(box), "abXY cd");
    EXPECT_EQ(box->caret(), 4u);
    type("v");
    EXPECT_EQ(textOf(box), "abXYv cd")
        << "the character after a fired paste shortcut is a separate keystroke";
    keys({K::KeyControl, K::KeyZ});
    keys({K::KeyControl, K::KeyZ});
    EXPECT_EQ(textOf(box), "abXYv cd");

    std::vector<std::uint8_t> pasted;
    box->imagePasteCallback = [&](const std::vector<std::uint8_t>& image) { pasted = image; };
    env.clipboard.clear();
    env.clipboardPixels = {1, 2, 3, 4};
    keys({K::KeyShift, K::KeyInsert});
    EXPECT_EQ(pasted, env.clipboardPixels) << "no text: the image goes to the owner";
}

TEST_F(UITextBoxTest, ValidationMasksAndLimitsRefuseEditsTheyWouldSpoil) {
    struct Case {
        const char* name;
        const char* type;
        const char* mask;
        std::uint32_t maxLength;
        const char* initial;
        std::uint32_t caret;
        const char* typed;
        const char* pasted;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"numeric refuses a letter", "numeric", "", 0, "12", 2, "a3", nullptr, "123", "123"},
        {"numeric takes trimmed digits", "numeric", "", 0, "1", 1, nullptr, " 23 ", "123", "123"},
        {"numeric refuses a paste with a letter", "numeric", "", 0, "12", 1, nullptr, "3x", "12", "12"},
        {"numeric drops the spaces of a pasted number", "numeric", "", 0, "", 0, nullptr, "1 000 000\r\n",
         "1000000", "1000000"},
        {"fractional stores a typed comma as a point", "fractional", "", 0, "", 0, "1,5", nullptr, "1.5",
         "1.5"},
        {"fractional refuses a second point", "fractional", "", 0, "1.5", 3, ".", nullptr, "1.5", "1.5"},
        {"two places with a sign", "numeric.+2", "", 0, "", 0, "-1.257", nullptr, "-1.25", "-1.25"},
        {"phone trims as it goes", "phone", "", 0, "", 0, "+1 (2)a3", nullptr, "+1(2)3", "+1(2)3"},
        {"mask fills its literals", "text", "##.##.####", 0, "", 0, "31122024", nullptr, "31122024",
         "31.12.2024"},
        {"mask refuses a pasted letter", "text", "##.##.####", 0, "3112", 4, nullptr, "20a4", "3112",
         "31.12."},
        {"mask refuses a letter in the middle", "text", "##.##.####", 0, "3112", 2, "x", nullptr, "3112",
         "31.12."},
        {"mask upper-cases", "text", ">LL", 0, "", 0, "ab", nullptr, "AB", "AB"},
        {"a full box takes no more", "text", "", 3, "abc", 1, "x", nullptr, "abc", "abc"},
        {"a paste fills only the room left", "text", "", 5, "abcd", 2, nullptr, "XYZ", "abXcd", "abXcd"},
        {"a one-line box drops pasted line breaks", "text", "", 0, "", 0, nullptr, "a\r\nb", "ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITextBox* box = addBox(10, 10, 400, 40, "box");
        box->setAttribute("type", c.type);
        box->setInputMask(c.mask);
        box->setMaxLength(c.maxLength);
        box->setText(UString::fromUtf8(c.initial));
        drawFrame();
        box->setFocus();
        box->setCaretPosition(c.caret);
        if (c.typed)
            type(c.typed);
        if (c.pasted) {
            env.clipboard = c.pasted;
            keys({K::KeyControl, K::KeyV});
        }
        EXPECT_EQ(textOf(box), c.text);
        EXPECT_EQ(box->textLayout().text().toUtf8(), c.shown);
        box->deleteLater();
        UIElement::deletePending();
    }
}

TEST_F(UITextBoxTest, PasswordModeMasksTheTextAndKeepsItOffTheClipboard) {
    UITextBox* box = focusedBox("");
    box->setAttribute("type", "password");
    type("s3cr\xC3\xA9t");
    EXPECT_EQ(box->textLayout().text().toUtf8(),
              "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    keys({K::KeyControl, K::KeyA});
    EXPECT_FALSE(box->copy());
    EXPECT_TRUE(box->selectedText().isEmpty());
    EXPECT_FALSE(box->undo());
    EXPECT_FALSE(box->redo());
    EXPECT_EQ(box->textInputKind(), UITextBox::KindPassword);
    json::JsonStringBuilder dump;
    dump.beginObject();
    box->writeJson(dump);
    dump.endObject();
    EXPECT_NE(dump.text().find("\"visibleText\":\"\xE2\x80\xA2\xE2\x80\xA2"), std::string::npos);

    box->setAttribute("type", "text");
    EXPECT_TRUE(box->isPassword()) << "\"text\" keeps password mode";
    box->setPassword(false);
    EXPECT_EQ(box->textLayout().text().toUtf8(), "s3cr\xC3\xA9t");
    box->setPassword(true);
    EXPECT_EQ(box->textLayout().text().length(), 6)
        << "turning password mode on hides what was typed at once";
}

TEST_F(UITextBoxTest, ArrowsWalkRightToLeftTextInDisplayOrder) {
    // An Arabic word: its first letter stands rightmost, so Left walks forward through the text.
    const std::string word = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
    UITextBox* box = focusedBox("");
    type(word);
    ASSERT_EQ(box->codePoints().size(), 5u);
    ASSERT_TRUE(box->textLayout().isRightToLeftAt(0));
    box->setCaretPosition(0);
    std::vector<std::uint32_t> walked;
    for (int i = 0; i < 6; ++i) {
        key(K::KeyLeft);
        walked.push_back(box->caret());
    }
    EXPECT_EQ(walked, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 5}));
    walked.clear();
    for (int i = 0; i < 6; ++i) {
        key(K::KeyRight);
        walked.push_back(box->caret());
    }
    EXPECT_EQ(walked, (std::vector<std::uint32_t>{4, 3, 2, 1, 0, 0}));

    // The caret stands at the first letter's right edge and moves left as letters are typed after it.
    box->setCaretPosition(1);
    const float afterFirst = box->textLayout().caretPosition(1).x;
    const float atStart = box->textLayout().caretPosition(0).x;
    EXPECT_LT(afterFirst, atStart);
    keys({K::KeyShift, K::KeyLeft});
    EXPECT_EQ(box->selectionRange(), std::make_pair(1u, 2u));
    key(K::KeyBackspace);
    EXPECT_EQ(textOf(box), "\xD9\x85\xD8\xAD\xD8\xA8\xD8\xA7");
}

TEST_F(UITextBoxTest, VeryLongInputKeepsEveryCharacterAndTheCaretInView) {
    UITextBox* box = focusedBox("");
    std::string longText;
    for (int i = 0; i < 7000; ++i)
        longText += "0123456789";
    env.clipboard = longText;
    keys({K::KeyControl, K::KeyV});
    ASSERT_EQ(box->codePoints().size(), 70000u) << "more than the layout shows, all kept";
    EXPECT_EQ(box->caret(), 70000u);
    type("!");
    key(K::KeyBackspace);
    key(K::KeyBackspace);
    EXPECT_EQ(box->codePoints().size(), 69999u);
    EXPECT_EQ(box->text().substr(69990), "012345678");
    key(K::KeyLeft);
    EXPECT_EQ(box->caret(), 69998u) << "past what the layout shows the caret still moves by one";
    key(K::KeyDelete);
    EXPECT_EQ(box->text().substr(69990), "01234567") << "one character went, not the rest of the text";
    drawFrame();
    EXPECT_LT(box->textOffset().first, -1000.0f) << "the text scrolled left to show the caret";
    key(K::KeyHome);
    drawFrame();
    EXPECT_EQ(box->textOffset().first, 0.0f);
    keys({K::KeyControl, K::KeyA});
    key(K::KeyDelete);
    EXPECT_TRUE(box->isEmpty());
    keys({K::KeyControl, K::KeyZ});
    EXPECT_EQ(box->codePoints().size(), 69998u);

    // Many lines in a low multi-line box: the text moves up so that the caret's line shows.
    UITextBox* lines = addBox(10, 100, 400, 60, "lines");
    lines->setMaxLines(100);
    drawFrame();
    lines->setFocus();
    env.clipboard.clear();
    for (int i = 0; i < 12; ++i)
        env.clipboard += "line\n";
    keys({K::KeyControl, K::KeyV});
    drawFrame();
    const float lineHeight = static_cast<float>(lines->textLayout().lines.lineHeight);
    const float caretY = lines->textLayout().caretPosition(static_cast<std::int32_t>(lines->caret())).y;
    EXPECT_LT(lines->textOffset().second, -lineHeight * 8);
    EXPECT_GE(caretY, lines->textBox().top);
    EXPECT_LE(caretY + lineHeight, lines->textBox().bottom);
    keys({K::KeyControl, K::KeyHome});
    key(K::KeyHome);
    drawFrame();
    EXPECT_EQ(lines->textOffset().second, 0.0f);
}

} // namespace
} // namespace F2
