#include "engine/renderer/TextLayout.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/testing/TextBoxFixture.h"
#include "engine/ui/widgets/MVPlatformIME.h"
#include "engine/ui/widgets/TabRecord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using K = InputState::Key;

// The keyboard's input-method connection as the application core hands it out, recording the calls.
class RecordingIME : public MVPlatformIME {
public:
    void setText(const UString& text) override { texts.push_back(text.toUtf8()); }
    void setSelection(std::uint32_t start, std::uint32_t end) override { selection = {start, end}; }
    void attach(UIElement* owner) override { this->owner = owner; }
    void detach(UIElement* owner) override {
        if (this->owner == owner)
            this->owner = nullptr;
        ++detached;
    }
    void setTextHandler(TextHandler handler) override { onText = std::move(handler); }
    void setSelectionHandler(SelectionHandler handler) override { onSelection = std::move(handler); }
    void setClosedHandler(ClosedHandler handler) override { onClosed = std::move(handler); }

    UIElement* owner = nullptr;
    int detached = 0;
    std::vector<std::string> texts;
    std::pair<std::uint32_t, std::uint32_t> selection{0, 0};
    TextHandler onText;
    SelectionHandler onSelection;
    ClosedHandler onClosed;
};

using UITextBoxInputTest = test::TextBoxFixture;

TEST_F(UITextBoxInputTest, TabEnterAndEscapeNavigateASmallView) {
    // The view's tab order; its elements leave it before it goes.
    struct ViewOrder {
        UIElement* root;
        std::vector<UIElement*> order;
        ~ViewOrder() {
            root->removeAllChildren();
            UIElement::deletePending();
            root->tabRecord().order = nullptr;
        }
    } view{root, {}};
    root->tabRecord().order = &view.order;
    UITextBox* name = addBox(10, 10, 300, 40, "name");
    UITextBox* notes = addBox(10, 60, 300, 120, "notes");
    notes->setMaxLines(4);
    UIElement* ok = new UIElement();
    UIElement* cancel = new UIElement();
    for (UIElement* e : {static_cast<UIElement*>(name), static_cast<UIElement*>(notes), ok, cancel}) {
        e->setAttribute("tabStop", "true");
        e->removeFromParent();
        root->appendChild(e);
    }
    ok->setAttribute("acceptButton", "true");
    cancel->setAttribute("cancelButton", "true");
    std::vector<std::string> clicks;
    ok->events().click.set([&](UIElement*) { return clicks.push_back("ok"), true; });
    cancel->events().click.set([&](UIElement*) { return clicks.push_back("cancel"), true; });
    int finished = 0;
    auto keep = name->editingFinished.connect([&] { ++finished; });
    drawFrame();

    click(100, 30);
    ASSERT_TRUE(name->hasFocus());
    type("Ann");
    key(K::KeyTab);
    EXPECT_TRUE(notes->hasFocus()) << "Tab moves on from a one-line box";
    EXPECT_EQ(finished, 1) << "losing the focus finishes the editing";
    key(K::KeyTab);
    EXPECT_EQ(notes->utf16Text().toUtf8(), "    ") << "a multi-line box takes Tab as four spaces";
    keys({K::KeyShift, K::KeyTab});
    EXPECT_EQ(notes->utf16Text().toUtf8(), "        ") << "and Shift+Tab likewise";
    keys({K::KeyControl, K::KeyTab});
    EXPECT_TRUE(notes->hasFocus());

    name->setFocus();
    keys({K::KeyShift, K::KeyTab});
    EXPECT_EQ(UIElement::focusedElement(), cancel) << "Shift+Tab wraps from the first to the last";
    name->setFocus();
    key(K::KeyTab);
    EXPECT_TRUE(notes->hasFocus());
    name->setFocus();

    key(K::KeyEnter);
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
    EXPECT_EQ(finished, 4) << "Enter finishes the editing of a one-line box";
    key(K::KeyEscape);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_TRUE(name->hasFocus()) << "the cancel button acted, the box keeps the focus";

    cancel->setAttribute("cancelButton", "false");
    key(K::KeyEscape);
    EXPECT_EQ(UIElement::focusedElement(), nullptr) << "without a cancel button Escape leaves the box";
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(name->utf16Text().toUtf8(), "Ann");
}

TEST_F(UITextBoxInputTest, ThePointerPlacesTheCaretAndSelectsWordsLinesAndRanges) {
    UITextBox* box = addBox(0, 0, 600, 120, "box");
    box->setMaxLines(3);
    box->setText(UString::fromUtf8("alpha beta, gamma\nsecond line"));
    drawFrame();
    TextLayout& layout = box->textLayout();
    auto pointAt = [&](std::int32_t index) {
        const TextLayout::PointF p = layout.caretPosition(index);
        return std::make_pair(p.x + 1.0f, p.y + static_cast<float>(layout.lines.lineHeight) / 2.0f);
    };

    auto [x, y] = pointAt(8);
    hover(x, y);
    click(x, y);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(env.cursor, 7) << "the text beam over the box";
    EXPECT_EQ(box->caret(), 8u);
    EXPECT_EQ(box->selectionExtent(), 0);

    env.advance(100);
    click(x, y);
    EXPECT_EQ(box->selectionRange(), std::make_pair(6u, 11u))
        << "a double click: the run between white space";
    env.advance(100);
    click(x, y);
    EXPECT_EQ(box->selectionRange(), std::make_pair(0u, 17u)) << "a triple click: the line";

    env.advance(1000);
    const auto [fromX, fromY] = pointAt(1);
    const auto [toX, toY] = pointAt(22);
    press(fromX, fromY);
    dragTo(toX, toY);
    release(toX, toY);
    EXPECT_EQ(box->selectionRange(), std::make_pair(1u, 22u)) << "a drag selects across lines";
    EXPECT_EQ(box->caret(), 22u);
}

TEST_F(UITextBoxInputTest, PlatformTextInputAndTheOnScreenKeyboardFollowTheFocus) {
    RecordingIME ime;
    env.ime = &ime;
    UITextBox* box = addBox(20, 30, 300, 40, "box");
    box->setAttribute("type", "numeric");
    UITextBox* other = addBox(20, 100, 300, 40, "other");
    drawFrame();

    box->setFocus();
    EXPECT_TRUE(env.textInputActive);
    drawFrame();
    EXPECT_EQ(env.textInputKind, 0);
    EXPECT_EQ(env.textInputRect, (std::vector<float>{20.0f, 30.0f, 320.0f, 70.0f}))
        << "the input method keeps clear of the focused box";
    box->removeFocus();
    EXPECT_FALSE(env.textInputActive);

    env.virtualKeyboardMode = true;
    box->setFocus();
    EXPECT_TRUE(env.keyboardRequests.empty()) << "a focus given by code never opens the keyboard";
    box->removeFocus();
    click(100, 50);
    ASSERT_EQ(env.keyboardRequests.size(), 1u) << "a press does";
    EXPECT_EQ(env.keyboardRequests[0].kind, UITextBox::KindNumeric);
    EXPECT_EQ(box->imeConnection(), &ime);
    EXPECT_EQ(ime.owner, box);

    type("42");
    EXPECT_EQ(ime.texts.back(), "42") << "the connection hears the box's text";
    EXPECT_EQ(ime.selection, std::make_pair(2u, 2u));
    std::vector<std::string> changes;
    auto keep = box->textChanged.connect([&](std::string text) { changes.push_back(std::move(text)); });
    ime.onText(UString::fromUtf8("7x"));
    EXPECT_EQ(box->utf16Text().toUtf8(), "42") << "the input method's text passes the validation too";
    ime.onText(UString::fromUtf8("7"));
    EXPECT_EQ(box->utf16Text().toUtf8(), "7");
    EXPECT_EQ(changes.back(), "7");
    ime.onSelection(0, 1);
    EXPECT_EQ(box->selectionRange(), std::make_pair(0u, 1u));

    click(100, 120);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(box->imeConnection(), nullptr);
    EXPECT_GE(ime.detached, 1);
    EXPECT_EQ(ime.owner, other) << "the other box took the connection over";
    ime.onClosed();
    EXPECT_EQ(other->imeConnection(), nullptr) << "the keyboard closed";

    // While the keyboard slides out, a press on the box's neighbours brings it back for the box.
    UIElement* neighbour = new UIElement();
    neighbour->setPosition(400, 100);
    neighbour->setSize(100, 40);
    root->appendChild(neighbour);
    other->installKeyboardHandlers({neighbour});
    drawFrame();
    env.virtualKeyboardShown = false;
    env.virtualKeyboardSliding = true;
    click(450, 120);
    EXPECT_EQ(env.keyboardRequests.size(), 3u);
    EXPECT_EQ(other->imeConnection(), &ime);
    other->removeFocus();
    EXPECT_EQ(other->imeConnection(), nullptr) << "the focus leaves, the connection goes";
}

TEST_F(UITextBoxInputTest, TheCapsLockIndicatorShowsWhileTheFocusedBoxHearsCapsLock) {
    UITextBox* box = addBox(20, 30, 300, 40, "box");
    UIElement* indicator = new UIElement();
    indicator->setName("caps");
    box->appendChild(indicator);
    box->setCapsLockIndicator("caps");
    env.capsLock = true;
    drawFrame();
    EXPECT_FALSE(indicator->isVisible()) << "not while the box has no focus";
    box->setFocus();
    drawFrame();
    EXPECT_TRUE(indicator->isVisible());
    env.capsLock = false;
    drawFrame();
    EXPECT_FALSE(indicator->isVisible());
}

} // namespace
} // namespace F2
