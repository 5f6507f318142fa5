#include "engine/ui/layout/TextSelectionManager.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/text/UString.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/TabRecord.h"
#include "engine/ui/widgets/testing/PointerInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using PointF = renderer::canvas::PointF;

// A text element that selects whole: any part of it selected gives its text.
class SelectableLabel : public UIElement {
public:
    explicit SelectableLabel(std::string text)
        : m_text(std::move(text)) {
        setTextSelectable(true);
        events().press.set([](UIElement* self, float, float) {
            return TextSelectionManager::instance().beginSelection(self);
        });
    }
    void setTextSelection(PointF start, PointF end) override {
        selected = true;
        lastStart = start;
        lastEnd = end;
        ++partialCalls;
    }
    void selectAllText() override {
        selected = true;
        ++selectAllCalls;
    }
    void clearTextSelection() override {
        selected = false;
        ++clearCalls;
    }
    void finishTextSelection() override { ++finishCalls; }
    UString selectedText() override { return selected ? UString::fromUtf8(m_text) : UString(); }
    bool copyText() override { return copied = true; }

    bool selected = false;
    bool copied = false;
    PointF lastStart, lastEnd;
    int partialCalls = 0, selectAllCalls = 0, clearCalls = 0, finishCalls = 0;

private:
    std::string m_text;
};

class TextSelectionManagerTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        router.setMainRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });
        list = add(root, 0, 0, 400, 200, "list");
        list->setSelectionContainer(true);
        a = label(list, 0, 0, 200, "A");
        b = label(list, 150, 30, 100, "B");
        c = label(list, 0, 60, 200, "C");
        drawFrame();
    }
    SelectableLabel* label(UIElement* parent, float x, float y, float width, const char* text) {
        auto* l = new SelectableLabel(text);
        l->setName(text);
        l->setPosition(x, y);
        l->setSize(width, 20);
        parent->appendChild(l);
        return l;
    }
    void TearDown() override {
        InputState::instance().setPointerDispatcher(nullptr);
        ElementFixture::TearDown();
    }
    // Through the input state, as the window's events arrive.
    void press(float x, float y) { test::pointerPress(x, y); }
    void dragTo(float x, float y) {
        test::pointerDrag(x, y);
        manager().updateSelection();
    }
    void release(float x, float y) { test::pointerRelease(x, y); }
    bool shortcut(const char* name) { return InputState::instance().handlers.at(name)(); }
    static TextSelectionManager& manager() { return TextSelectionManager::instance(); }

    PointerRouter router;
    UIElement* list = nullptr;
    SelectableLabel* a = nullptr;
    SelectableLabel* b = nullptr;
    SelectableLabel* c = nullptr;
};

TEST_F(TextSelectionManagerTest,
       DraggingDownSelectsTheFirstFromThePressTheMiddleWhollyAndTheLastToThePointer) {
    std::vector<UIElement*> started;
    auto keepStarted = manager().selectionStarted.connect([&](UIElement* e) { started.push_back(e); });
    std::vector<std::string> finished;
    auto keepFinished =
        manager().selectionFinished.connect([&](std::string text) { finished.push_back(text); });

    press(50, 5);
    EXPECT_TRUE(manager().isActive());
    EXPECT_THAT(started, ElementsAre(a));
    dragTo(120, 65);
    EXPECT_TRUE(a->selected && b->selected && c->selected);
    EXPECT_EQ(b->selectAllCalls, 1) << "between the drag's top and bottom without being touched";
    EXPECT_EQ(b->partialCalls, 0);
    EXPECT_EQ(a->lastStart.x, 50.0f);
    EXPECT_EQ(a->lastStart.y, 5.0f);
    EXPECT_FLOAT_EQ(c->lastEnd.x, 120.0f);
    EXPECT_EQ(c->lastEnd.y, 5.0f) << "in the last label's own coordinates";

    release(120, 65);
    EXPECT_FALSE(manager().isActive());
    EXPECT_THAT(finished, ElementsAre("ABC"));
    EXPECT_EQ(a->finishCalls, 1);

    manager().setSeparator(u'\n');
    EXPECT_EQ(manager().selectionText().toUtf8(), "A\nB\nC") << "the last line feed goes";
    manager().setSeparator(u' ');
    EXPECT_EQ(manager().selectionText().toUtf8(), "A B C ") << "another separator stays";

    EXPECT_TRUE(shortcut("f2.shortcuts.default.globalcopy"));
    EXPECT_EQ(env.clipboard, "A B C ") << "released, the selection can still be copied";

    press(300, 150);
    release(300, 150);
    EXPECT_EQ(manager().selectedCount(), 3u) << "a click on what is not text keeps the selection";
    press(200, 40);
    EXPECT_EQ(manager().selectedCount(), 1u) << "a press on another text starts anew";
    EXPECT_FALSE(a->selected);
    EXPECT_EQ(a->clearCalls, 1);
    release(200, 40);
}

TEST_F(TextSelectionManagerTest, AReleaseFinishesTheLiveSelectedElementsAndSkipsDestroyedOnes) {
    std::vector<std::string> finished;
    auto keep = manager().selectionFinished.connect([&](std::string text) { finished.push_back(text); });
    release(10, 10);
    EXPECT_TRUE(finished.empty()) << "no selection running: nothing happens";

    press(50, 5);
    dragTo(120, 65);
    ASSERT_EQ(manager().selectedCount(), 3u);
    b->removeFromParent();
    delete b;
    b = nullptr;
    release(120, 65);
    EXPECT_EQ(a->finishCalls, 1);
    EXPECT_EQ(c->finishCalls, 1);
    EXPECT_FALSE(manager().isActive());
    EXPECT_THAT(finished, ElementsAre("AC"));
}

TEST_F(TextSelectionManagerTest, MovingBackDropsWhatIsNoLongerCoveredAndLeftwardsSwapsX) {
    press(120, 5);
    dragTo(130, 65);
    ASSERT_TRUE(c->selected);
    dragTo(50, 15);
    EXPECT_FALSE(c->selected) << "neither touched nor between the drag's top and bottom";
    EXPECT_FALSE(manager().isSelected(c));
    EXPECT_FALSE(manager().isSelected(b));
    EXPECT_FLOAT_EQ(a->lastStart.x, 120.0f) << "the first point stays where the drag began";
    EXPECT_FLOAT_EQ(a->lastEnd.x, 50.0f);
    release(50, 15);
}

TEST_F(TextSelectionManagerTest, TwoLabelsOnOneRowAreReadLeftToRight) {
    root->setSelectionContainer(true);
    SelectableLabel* right = label(root, 500, 300.0005f, 50, "R");
    SelectableLabel* left = label(root, 420, 300, 50, "L");
    drawFrame();
    press(425, 305);
    dragTo(540, 310);
    release(540, 310);
    EXPECT_TRUE(left->selected && right->selected);
    EXPECT_EQ(manager().selectionText().toUtf8(), "LR");
}

TEST_F(TextSelectionManagerTest, ScrollingUnderTheDragMovesTheStartWithTheContent) {
    list->setAttribute("scroll", "vertical");
    label(list, 0, 400, 200, "far");
    drawFrame();
    press(50, 65);
    dragTo(60, 70);
    ASSERT_TRUE(c->selected);
    list->setScrollOffset(0, -40);
    dragTo(60, 30);
    EXPECT_EQ(c->lastStart.y, 5.0f) << "the start still lies where the press was on the label";
    release(60, 30);
}

TEST_F(TextSelectionManagerTest, CopyFallsBackToTheFocusedElementAndEditingShortcutsAlwaysHandle) {
    EXPECT_FALSE(shortcut("f2.shortcuts.default.globalcopy")) << "no selection and no focus";
    a->tabRecord().tabStop = true;
    a->setFocus();
    EXPECT_TRUE(shortcut("f2.shortcuts.default.globalcopy"));
    EXPECT_TRUE(a->copied);
    std::vector<int> edits;
    TextSelectionManager::setTextBoxEditing([&](UIElement*, int operation) { edits.push_back(operation); });
    EXPECT_TRUE(shortcut("f2.shortcuts.default.globalundo"));
    EXPECT_TRUE(edits.empty()) << "the focused element is no text box";
    EXPECT_TRUE(shortcut("f2.shortcuts.default.globalredo"));
    EXPECT_TRUE(shortcut("f2.shortcuts.default.globalselect all"));
    TextSelectionManager::setTextBoxEditing(nullptr);

    // Through the keyboard: Control and C held.
    a->removeFocus();
    press(50, 5);
    dragTo(60, 10);
    release(60, 10);
    InputState& input = InputState::instance();
    input.pushKey(InputState::KeyControl, true, 1'000'000);
    input.pushKey(InputState::KeyC, true, 2'000'000);
    input.pushKey(InputState::KeyC, false, 3'000'000);
    input.pushKey(InputState::KeyControl, false, 4'000'000);
    input.processEvents();
    EXPECT_EQ(env.clipboard, "A");
}

TEST_F(TextSelectionManagerTest, AScrollingContainerFollowsThePointerNearItsEdge) {
    UIElement* strip = add(root, 0, 400, 300, 50, "strip");
    strip->setAttribute("scroll", "horizontal");
    strip->setSelectionContainer(true);
    SelectableLabel* inStrip = label(strip, 0, 0, 1000, "wide");
    drawFrame();
    press(200, 410);
    ASSERT_TRUE(manager().isAutoScrollTarget(strip));
    dragTo(5, 410);
    strip->updateAutoScroll({5, 410});
    EXPECT_FLOAT_EQ(strip->autoScrollVelocity().first, -600.0f);
    dragTo(-20, 410);
    env.setFrameDurationNs(100'000'000);
    strip->setScrollOffset(-500, 0);
    UIElement::updateTree(root);
    EXPECT_FLOAT_EQ(strip->autoScrollVelocity().first, -900.0f) << "outside the container: full speed";
    EXPECT_FLOAT_EQ(strip->scrollOffsetX(), -410.0f);
    release(-20, 410);
    (void)inStrip;
}

} // namespace
} // namespace F2
