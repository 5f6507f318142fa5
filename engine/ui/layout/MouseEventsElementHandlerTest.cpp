#include "engine/ui/layout/MouseEventsElementHandler.h"

#include "engine/ui/layout/testing/PointerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs every event it gets as "name kind x,y"; answers `handles` for the kinds it is told to.
class Recorder : public MouseEventsElementHandler {
public:
    Recorder(std::vector<std::string>& log, const char* name, bool handles = false)
        : m_log(log)
        , m_handles(handles) {
        setName(name);
    }
    bool onHover(float x, float y) override { return record("hover", x, y); }
    bool onPressed(float x, float y) override { return record("press", x, y); }
    bool onMoved(float x, float y) override { return record("move", x, y); }
    bool onReleased(float x, float y) override { return record("release", x, y); }
    bool onDragStart(float x, float y) override { return record("dragStart", x, y); }
    bool onDragMove(float x, float y) override { return record("dragMove", x, y); }
    bool onDragEnd(float x, float y) override { return record("dragEnd", x, y); }

private:
    bool record(const char* kind, float x, float y) {
        m_log.push_back(name().str() + " " + kind + " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
        return m_handles;
    }
    std::vector<std::string>& m_log;
    bool m_handles;
};

class MouseEventsElementHandlerTest : public test::PointerFixture {
protected:
    template <class T = Recorder>
    T* make(UIElement* parent, float x, float y, float w, float h, const char* name, bool handles = false) {
        auto* handler = new T(log, name, handles);
        handler->setPosition(x, y);
        handler->setSize(w, h);
        parent->appendChild(handler);
        return handler;
    }
    static std::size_t entries(UIElement* source, int kind) {
        UIElement::EventHandlers& e = source->events();
        HandlerList* lists[] = {&e.pointerMove,    &e.press,         &e.drag,        &e.release,
                                &e.touchDragStart, &e.touchDragMove, &e.touchDragEnd};
        return lists[kind]->size();
    }
    std::vector<std::string> log;
};

TEST_F(MouseEventsElementHandlerTest, NestedHandlersWithoutSourceHearFirstInTheirOwnCoordinates) {
    UIElement* source = add(root, 0, 0, 800, 600, "source");
    Recorder* outer = make(root, 100, 100, 400, 300, "outer");
    Recorder* inner = make(outer, 50, 20, 100, 100, "inner");
    Recorder* own = make(outer, 200, 20, 100, 100, "own");
    own->setEventSource(add(root, 0, 0, 1, 1, "elsewhere"));
    outer->setEventSource(source);
    drawFrame();

    hover(170, 130);
    press(170, 130);
    release(170, 130);
    EXPECT_THAT(log, ElementsAre("inner hover 20,10", "outer hover 70,30", "inner press 20,10",
                                 "outer press 70,30", "inner release 20,10", "outer release 70,30"));

    log.clear();
    auto* stopper = make(outer, 0, 0, 10, 10, "stopper", true);
    outer->moveChildToStart(stopper);
    hover(170, 130);
    EXPECT_THAT(log, ElementsAre("stopper hover 70,30"))
        << "a nested handler answering true stops the delivery";

    log.clear();
    Recorder* loose = make(root, 0, 0, 100, 100, "loose");
    hover(50, 50);
    EXPECT_THAT(log, ElementsAre("stopper hover -50,-50")) << "a handler without any source hears nothing";
    (void)loose;
    (void)inner;
}

TEST_F(MouseEventsElementHandlerTest, PressAndDragStartNeedTheVisibleRectangleTheOthersDoNot) {
    UIElement* source = add(root, 0, 0, 800, 600, "source");
    UIElement* clip = add(root, 100, 100, 100, 100, "clip");
    clip->setClipChildren(true);
    Recorder* half = make(clip, 50, 0, 200, 100, "half");
    half->setEventSource(source);
    drawFrame();

    // (260, 150) lies in the handler but past its clipping parent.
    press(260, 150);
    dragTo(270, 150);
    dragTo(280, 150);
    release(280, 150);
    EXPECT_THAT(log, ElementsAre("half move 120,50", "half move 130,50", "half dragMove 130,50",
                                 "half release 130,50", "half dragEnd 130,50"));

    log.clear();
    half->setPosition(150, 0);
    drawFrame();
    ASSERT_TRUE(half->getGlobalRect(true).isEmpty());
    press(20, 20);
    EXPECT_THAT(log, ElementsAre("half press -230,-80")) << "no visible rectangle: no position test";

    log.clear();
    half->hide();
    press(20, 20);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(MouseEventsElementHandlerTest, ConnectionsLeaveOneEntryPerListAndNoneBehind) {
    UIElement* first = add(root, 0, 0, 10, 10, "first");
    UIElement* second = add(root, 0, 0, 10, 10, "second");
    auto* handler = new Recorder(log, "handler");
    handler->setEventSource(first);
    handler->setEventSource(first);
    for (int kind = 0; kind < MouseEventsElementHandler::KindCount; ++kind)
        EXPECT_EQ(entries(first, kind), 1u) << kind;

    handler->setEventSource(second);
    auto* other = new Recorder(log, "other");
    other->setEventSource(second);
    for (int kind = 0; kind < MouseEventsElementHandler::KindCount; ++kind) {
        EXPECT_EQ(entries(first, kind), 0u) << kind;
        EXPECT_EQ(entries(second, kind), 2u) << kind;
    }
    delete handler;
    for (int kind = 0; kind < MouseEventsElementHandler::KindCount; ++kind)
        EXPECT_EQ(entries(second, kind), 1u) << kind;
    other->setEventSource(nullptr);
    for (int kind = 0; kind < MouseEventsElementHandler::KindCount; ++kind)
        EXPECT_EQ(entries(second, kind), 0u) << kind;

    // A tree torn down as a whole may destroy the source before the handler.
    other->setEventSource(first);
    first->removeFromParent();
    delete first;
    delete other;
}

TEST_F(MouseEventsElementHandlerTest, InheritedSourceStopsAtTheFirstElementThatIsNoHandler) {
    UIElement* source = add(root, 0, 0, 10, 10, "source");
    Recorder* top = make(root, 0, 0, 10, 10, "top");
    Recorder* middle = make(top, 0, 0, 10, 10, "middle");
    Recorder* inner = make(middle, 0, 0, 10, 10, "inner");
    UIElement* plain = add(inner, 0, 0, 10, 10, "plain");
    Recorder* cut = make(plain, 0, 0, 10, 10, "cut");
    top->setEventSource(source);

    EXPECT_EQ(inner->eventSource(false), nullptr);
    EXPECT_EQ(inner->eventSource(true), source);
    EXPECT_EQ(inner->findHandlerWithSource(), top);
    EXPECT_EQ(cut->eventSource(true), nullptr);
    EXPECT_EQ(cut->findHandlerWithSource(), nullptr);
    EXPECT_EQ(top->findHandlerWithSource(), top);
}

TEST_F(MouseEventsElementHandlerTest, CloningGivesAPlainControlWithTheTemplate) {
    Recorder* handler = make(root, 0, 0, 10, 10, "handler");
    EXPECT_TRUE(handler->setAttribute("template", "panel_template"));
    EXPECT_TRUE(handler->setAttribute("isVisible", "false")) << "the element's attributes stay reachable";
    EXPECT_FALSE(handler->isVisible());
    std::unique_ptr<UIElement> copy(handler->clone());
    ASSERT_EQ(typeid(*copy), typeid(UIControl));
    EXPECT_EQ(copy->getAttribute("template"), "panel_template");
    EXPECT_EQ(copy->name().str(), "handler");
}

} // namespace
} // namespace F2
