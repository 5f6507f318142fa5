#include "engine/ui/views/UIViewManager.h"

#include "engine/ui/views/UIView.h"
#include "engine/ui/views/testing/ViewTestHost.h"
#include "engine/ui/widgets/TabRecord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using test::RecordingView;

class UIViewManagerTest : public test::ViewFixture {
protected:
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    UIViewManager manager;
    std::vector<UIView*> changes;
    connection changed = manager.viewChanged.connect([this](UIView* view) { changes.push_back(view); });
};

TEST_F(UIViewManagerTest, OpensActivatesClosesAndGoesBackOnTheStack) {
    RecordingView main("main", &log);
    RecordingView settings("settings", &log);
    auto* field = new UIElement();
    field->tabRecord().tabStop = true;
    settings.element().appendChild(field);
    ASSERT_EQ(settings.tabOrder(), std::vector<UIElement*>{field}) << "tab stops join their view's order";
    int closed = 0;
    const auto onClosed = settings.closed.connect([&closed] { ++closed; });

    manager.openView(&main);
    env.advance(1000);
    manager.openView(&settings);
    EXPECT_EQ(manager.currentView(), &settings);
    EXPECT_EQ(manager.stack(), (std::vector<UIView*>{&main, &settings}));
    EXPECT_EQ(manager.previousView(), &main);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"main activate", "main deactivate", "settings activate"}));
    EXPECT_TRUE(field->hasFocus()) << "the first tab stop takes the focus";
    EXPECT_TRUE(manager.hasViewNamed("settings"));
    EXPECT_FALSE(manager.hasViewNamed("setting"));

    // Opening the current view again restarts it.
    const std::int64_t started = settings.startTicks();
    settings.setBlur(0.7f);
    env.advance(250);
    manager.openView(&settings);
    EXPECT_EQ(settings.startTicks() - started, 250 * 10'000);
    EXPECT_EQ(settings.blur(), 0.0f);
    EXPECT_EQ(manager.stack().size(), 2u);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"settings activate"});

    // Opening a view deeper in the stack puts a second entry on top; closing it pops only that entry.
    manager.openView(&main);
    EXPECT_EQ(manager.stack(), (std::vector<UIView*>{&main, &settings, &main}));
    EXPECT_TRUE(manager.closeView(&main));
    EXPECT_EQ(manager.stack(), (std::vector<UIView*>{&main, &settings}));
    EXPECT_EQ(manager.currentView(), &settings);
    takeLog();

    EXPECT_TRUE(manager.goBack());
    EXPECT_EQ(manager.currentView(), &main);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"settings back", "settings deactivate", "main activate"}));
    EXPECT_FALSE(manager.goBack()) << "nothing below the main view";

    EXPECT_FALSE(manager.closeView(&settings)) << "no longer in the stack";
    EXPECT_FALSE(manager.hasViewNamed("settings"));
    manager.openView(&settings);
    EXPECT_TRUE(manager.closeView(&settings));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(manager.currentView(), &main);
    EXPECT_EQ(changes,
              (std::vector<UIView*>{&main, &settings, &settings, &main, &settings, &main, &settings, &main}));

    // Closing a view below the top takes it out without changing the current view.
    manager.openView(&settings);
    manager.openView(&main);
    EXPECT_TRUE(manager.closeView(&settings));
    EXPECT_EQ(manager.stack(), (std::vector<UIView*>{&main, &main}));
    EXPECT_EQ(manager.currentView(), &main);

    manager.openView(&settings);
    manager.popTo(&main);
    EXPECT_EQ(manager.stack(), (std::vector<UIView*>{&main, &main}));
    EXPECT_EQ(manager.currentView(), &main);
}

TEST_F(UIViewManagerTest, ReturningFromAnOverlayDoesNotRestartTheViewBeneath) {
    RecordingView main("main", &log);
    RecordingView dialog("dialog", &log);
    dialog.overlay = true;
    dialog.underlyingView = &main;
    manager.openView(&main);
    const std::int64_t started = main.startTicks();
    env.advance(500);
    manager.openView(&dialog);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"main activate", "main deactivate", "dialog activate",
                                                   "main overlaid"}));
    EXPECT_TRUE(manager.goBack());
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"dialog back", "dialog deactivate"}));
    EXPECT_EQ(manager.currentView(), &main);
    EXPECT_EQ(main.startTicks(), started);
    EXPECT_EQ(main.elapsedMs(), 500);
}

TEST_F(UIViewManagerTest, AViewClosingItselfHoldsBackOpeningUntilItHasClosed) {
    RecordingView main("main", &log);
    RecordingView dialog("dialog", &log);
    RecordingView next("next", &log);
    dialog.allowBack = false;
    manager.openView(&main);
    manager.openView(&dialog);
    EXPECT_TRUE(manager.goBack()) << "the dialog takes over its closing";
    EXPECT_TRUE(manager.isClosing(&dialog));
    EXPECT_EQ(manager.currentView(), &dialog);

    manager.openView(&next);
    EXPECT_EQ(manager.currentView(), &dialog);
    nextFrame();
    EXPECT_EQ(manager.currentView(), &dialog) << "still closing: it waits another frame";
    EXPECT_TRUE(manager.closeView(&dialog));
    EXPECT_FALSE(manager.isClosing(&dialog));
    EXPECT_EQ(manager.currentView(), &main);
    nextFrame();
    EXPECT_EQ(manager.currentView(), &next);
    EXPECT_EQ(manager.stack(), (std::vector<UIView*>{&main, &next}));
}

TEST_F(UIViewManagerTest, BackUnwindsTheCurrentViewsPanelsFirst) {
    RecordingView main("main", &log);
    RecordingView settings("settings", &log);
    UIElement* first = add(&settings.element(), 0, 0, 100, 100, "first");
    UIElement* second = add(&settings.element(), 0, 0, 100, 100, "second");
    first->setVisible(false);
    UIPanelSwitcher& panels = settings.panelSwitcher();
    panels.currentPanel = second;
    panels.stack.push(first);
    panels.pages = {1, 2};
    manager.openView(&main);
    manager.openView(&settings);

    EXPECT_TRUE(manager.goBack());
    EXPECT_EQ(manager.currentView(), &settings);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The stack is empty now, but the page list still says two pages: the view goes.
    EXPECT_TRUE(manager.goBack());
    EXPECT_EQ(manager.currentView(), &main);
}

TEST_F(UIViewManagerTest, DelayedCallsRunInPostingOrderOnceTheirTimeHasPassed) {
    RecordingView main("main", &log);
    std::vector<std::string> calls;
    auto call = [&calls](const char* what) {
        return [&calls, what](UIElement*) {
            calls.push_back(what);
            return true;
        };
    };
    UIElement* target = add(&main.element(), 0, 0, 10, 10);
    UIElement* doomed = add(&main.element(), 0, 0, 10, 10);
    manager.postDelayed(&main, call("later"), target, 50);
    manager.postDelayed(&main, call("now"), target, 0);
    manager.postDelayed(&main, call("never: no element"), nullptr, 0);
    manager.postDelayed(&main, call("never: element gone"), doomed, 0);
    manager.postDelayed(&main, call("never: negative delay"), target, -1);
    manager.postDelayed(
        &main,
        [&](UIElement* element) {
            calls.push_back("posting");
            manager.postDelayed(&main, call("posted during the pass"), element, 0);
            return false;
        },
        target, 0);
    EXPECT_EQ(manager.pendingDelayedCount(), 5u);
    delete doomed;

    manager.processDelayed();
    EXPECT_TRUE(calls.empty()) << "a delay of 0 waits until the clock has moved past its start";
    env.advance(1);
    manager.processDelayed();
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "posting"}));
    EXPECT_EQ(manager.pendingDelayedCount(), 2u) << "the dropped calls are gone, the new one waits";
    env.advance(1);
    manager.processDelayed();
    EXPECT_EQ(calls.back(), "posted during the pass");
    env.advance(48);
    manager.processDelayed();
    EXPECT_EQ(calls.back(), "posted during the pass") << "50 ms have not passed strictly";
    env.advance(1);
    manager.processDelayed();
    EXPECT_EQ(calls.back(), "later");
    EXPECT_EQ(manager.pendingDelayedCount(), 0u);
}

TEST_F(UIViewManagerTest, RelayoutLaysOutTheCurrentViewLast) {
    RecordingView main("main", &log);
    RecordingView settings("settings", &log);
    manager.addView(&settings);
    manager.addView(&main);
    manager.openView(&main);
    manager.openView(&settings);
    takeLog();
    manager.relayoutViews();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"main layout", "settings layout"}));
}

TEST_F(UIViewManagerTest, AViewDestroyedWhileOpenLeavesTheProcesssManager) {
    UIViewManager& views = UIViewManager::instance();
    RecordingView main("main", &log);
    auto dialog = std::make_unique<RecordingView>("dialog", &log);
    views.addView(dialog.get());
    views.openView(&main);
    views.openView(dialog.get());
    views.postDelayed(
        dialog.get(), [](UIElement*) { return true; }, &main.element(), 0);
    dialog.reset();
    EXPECT_EQ(views.stack(), std::vector<UIView*>{&main});
    EXPECT_TRUE(views.views().empty());
    EXPECT_EQ(views.currentView(), nullptr);
    EXPECT_TRUE(views.closeView(&main));
    env.advance(1);
    views.processDelayed();
}

TEST(UIViewTest, BlurIsClampedAndScalesTheLayerStrength) {
    class Plain : public UIView {
    public:
        const char* name() const override { return "plain"; }
    } view;
    view.setBlur(1.5f);
    EXPECT_EQ(view.blur(), 1.0f);
    EXPECT_EQ(view.blurStrength(), 50.0f);
    view.setBlur(-1.0f);
    EXPECT_EQ(view.blur(), 0.0f);
    EXPECT_EQ(view.id().size(), 36u);
    EXPECT_NE(view.id(), Plain().id());
}

} // namespace
} // namespace F2
