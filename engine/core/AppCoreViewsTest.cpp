#include "engine/core/AppCoreCommon.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/widgets/InputState.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

class DrawProbe : public UIElement {
public:
    DrawProbe(std::string what, std::vector<std::string>& log)
        : m_what(std::move(what))
        , m_log(log) {}
    void drawContent(renderer::Canvas&) override { m_log.push_back("draw " + m_what); }
    bool onKeyPress(int) override {
        m_log.push_back("key " + m_what);
        return true;
    }

private:
    std::string m_what;
    std::vector<std::string>& m_log;
};

class ProbeView : public UIView {
public:
    ProbeView(std::string viewName, std::vector<std::string>& log)
        : m_name(std::move(viewName))
        , m_log(log) {
        element().setSize(800.0f, 600.0f);
        probe = new DrawProbe(m_name, log);
        probe->setSize(10.0f, 10.0f);
        element().appendChild(probe);
    }
    const char* name() const override { return m_name.c_str(); }
    void update() override {
        m_log.push_back("update " + m_name);
        UIView::update();
    }
    DrawProbe* probe;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// The core's frame with views on the process's view manager, drawn into a canvas of the record engine, on a
// clock the test drives.
class AppCoreViewsTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        UIEnvironment::setCurrent(&env);
        core.setStageTickForTesting([](int) {});
        core.setDrawHooks(
            [this] {
                log.push_back("begin");
                return &makeCanvas(800, 600);
            },
            [this] { log.push_back("end"); });
    }
    void TearDown() override {
        core.setDrawHooks({}, {});
        ElementFixture::TearDown();
    }

    std::vector<std::string> log;
    AppCoreCommon core;
};

TEST_F(AppCoreViewsTest, InputThenNextFrameThenViewsBottomUpWithDelayedCallsBeforeTheCurrentIsDrawn) {
    UIViewManager& views = UIViewManager::instance();
    ProbeView covered("covered", log);
    ProbeView main("main", log);
    ProbeView dialog("dialog", log);
    ProbeView popup("popup", log);
    dialog.overlay = true;
    dialog.underlyingView = &main;
    popup.overlay = true;
    popup.underlyingView = &dialog;
    for (UIView* view : {static_cast<UIView*>(&covered), static_cast<UIView*>(&main),
                         static_cast<UIView*>(&dialog), static_cast<UIView*>(&popup)})
        views.openView(view);
    popup.probe->setFocus();
    views.postDelayed(
        &popup,
        [this](UIElement*) {
            log.push_back("delayed 1");
            return true;
        },
        popup.probe, 0);
    views.postDelayed(
        &popup,
        [this](UIElement*) {
            log.push_back("delayed 2");
            return true;
        },
        popup.probe, 0);
    env.advance(1);
    core.runOnNextFrame([this] { log.push_back("nextFrame"); });
    InputState::instance().pushKey(InputState::KeyEnter, true, 0);
    InputState::instance().pushKey(InputState::KeyEnter, false, 0);

    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"key popup", "nextFrame", "begin", "update main", "draw main",
                                             "update dialog", "draw dialog", "update popup", "delayed 1",
                                             "delayed 2", "draw popup", "end"}));
    EXPECT_EQ(core.elementRoot(), &popup.element()) << "pointer input goes to the current view";

    // Going back to an opaque view: only it is updated and drawn.
    log.clear();
    views.popTo(&covered);
    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "update covered", "draw covered", "end"}));
    views.closeView(&covered);
}

// The window's pointer events reach the current view's elements in the pass that runs the touch-drag lists
// (the item views scroll by them), and a press released without moving is still a click.
TEST_F(AppCoreViewsTest, PointerDragsOnTheCurrentViewReachItsTouchDragLists) {
    UIViewManager& views = UIViewManager::instance();
    ProbeView view("screen", log);
    views.openView(&view);
    UIElement* target = view.probe;
    target->setSize(200.0f, 200.0f);
    std::vector<std::string> seen;
    const auto record = [&seen](const char* what) {
        return [&seen, what](UIElement*, float, float y) {
            seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(y)));
            return false;
        };
    };
    target->events().touchDragStart.set(record("start"));
    target->events().touchDragMove.set(record("move"));
    target->events().touchDragEnd.set(record("end"));
    core.processFrame();

    InputState& input = InputState::instance();
    input.pushPointer(50.0f, 150.0f, 0, false);
    input.pushButton(InputState::ButtonLeft, true);
    for (const float y : {130.0f, 110.0f, 90.0f})
        input.pushPointer(50.0f, y, 0, true);
    input.pushButton(InputState::ButtonLeft, false);
    core.processFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"start 150", "move 110", "move 90", "end 90"}));

    seen.clear();
    target->events().click.set([&seen](UIElement*) {
        seen.push_back("click");
        return true;
    });
    env.advance(1000);
    input.pushPointer(60.0f, 60.0f, 0, false);
    input.pushButton(InputState::ButtonLeft, true);
    input.pushButton(InputState::ButtonLeft, false);
    core.processFrame();
    EXPECT_EQ(seen, std::vector<std::string>{"click"});
    views.closeView(&view);
}

// A window that grows past a size query's bound leaves the query's rules: the queries are evaluated again,
// and a changed result restyles the open views. Not the other way round: only a change is reported.
TEST_F(AppCoreViewsTest, AScreenSizeChangeEvaluatesTheMediaQueriesAgain) {
    ui::styles::StyleSheet& sheet = ui::styles::StyleSheet::instance();
    ASSERT_NE(
        sheet.loadFromData("narrow_screen.css", "@media (max-width: 900) { .narrowProbe { alpha: 0.5; } }"),
        nullptr);
    MVScreen* screen = MVScreen::instance();
    screen->setSize(640, 480, 0, false);
    sheet.updateMedia();
    int changes = 0;
    auto connection = sheet.mediaChanged.connect([&changes] { ++changes; });
    const struct {
        std::uint32_t width;
        int changes;
    } steps[] = {{1280, 1}, {1600, 1}, {800, 2}};
    for (const auto& step : steps) {
        screen->setSize(step.width, 800, 0, false);
        core.screenChanged();
        EXPECT_EQ(changes, step.changes) << step.width;
    }
}

} // namespace
} // namespace F2
