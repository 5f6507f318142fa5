#include "engine/ui/element/RedrawTracker.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/shared/DeviceBase.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/element/testing/TrackedFrame.h"

#include <functional>
#include <gtest/gtest.h>

namespace F2 {
namespace {

// A class that draws state of its own and has not said that it reports its changes, and one that has.
class OwnDrawing : public UIElement {};
class ReportingDrawing : public UIElement {};

// Frames of the element tree drawn only when the tracker asks for it, as the frame renderer draws them.
class RedrawTrackerTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        UIElement::registerTrackedDrawing<ReportingDrawing>();
        tracker.watchDevice(device);
        box = add(root, 10, 10, 50, 50, "box");
        ASSERT_TRUE(trackedFrame());
    }
    void TearDown() override {
        tracker.watchDevice(nullptr);
        ElementFixture::TearDown();
    }
    // One frame in the core's order; whether it drew.
    bool trackedFrame() {
        return test::trackedFrame(env, tracker, root, [this] {
            renderer::Canvas& canvas = makeCanvas(800, 600);
            root->render(canvas);
            tracker.endDraw(canvas);
        });
    }
    // Frames until one is not drawn; false when they keep being drawn.
    bool settles() {
        for (int i = 0; i < 8; ++i)
            if (!trackedFrame())
                return true;
        return false;
    }

    RedrawTracker tracker;
    UIElement* box = nullptr;
};

TEST_F(RedrawTrackerTest, EveryPathThatChangesWhatIsDrawnAsksForTheNextFrame) {
    UIElement* scroller = add(root, 100, 10, 100, 100, "scroller");
    scroller->setAttribute("scroll", "vertical");
    add(scroller, 0, 0, 100, 300);
    renderer::api::ITexture2D* texture = makeTexture(4, 4);
    const std::uint32_t texels[4] = {};
    struct Change {
        const char* kind;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"scrolled", [&] { scroller->scrollBy(0.0f, 20.0f); }},
        {"z-index", [&] { box->setZIndex(3); }},
        {"effect", [&] { box->setShader("coloradd"); }},
        {"clipping", [&] { box->setClipChildren(true); }},
        {"attribute", [&] { box->setAttribute("renderAfterChildren", "true"); }},
        {"transition",
         [&] {
             box->setTransitions("opacity 40ms");
             box->setOpacity(0.5f);
         }},
        {"hover state", [&] { box->setStyleStateFlag(StyleRecord::Hovered, true); }},
        {"text layout taken", [&] { box->textLayout(); }},
        {"image content", [&] { texture->update(0, 0, 0, 2, 2, texels, 0); }},
        {"localised texts", [] { MVLocalization::instance().addMessage("test.redraw", "text"); }},
        {"device lost",
         [&] {
             static_cast<renderer::shared::DeviceBase*>(device)->notifyDeviceLost();
             static_cast<renderer::shared::DeviceBase*>(device)->notifyDeviceRestored();
         }},
    };
    for (const Change& change : changes) {
        ASSERT_TRUE(settles()) << change.kind;
        change.apply();
        EXPECT_TRUE(trackedFrame()) << change.kind;
    }
    EXPECT_TRUE(settles());
}

TEST_F(RedrawTrackerTest, ContentThatChangesUnseenIsDrawnEveryFrameWhileItShows) {
    ASSERT_TRUE(settles());
    auto* own = new OwnDrawing();
    own->setSize(20.0f, 20.0f);
    root->appendChild(own);
    EXPECT_TRUE(trackedFrame());
    EXPECT_FALSE(settles()) << "an unregistered class is drawn every frame";
    own->hide();
    EXPECT_TRUE(settles()) << "not while it is hidden";
    own->deleteLater();
    box->events().frame.assign(1, [] { return false; });
    EXPECT_FALSE(settles()) << "per-frame handlers may change anything after the frame decided";
    box->events().frame.remove(1);
    EXPECT_TRUE(settles());
    auto* reporting = new ReportingDrawing();
    reporting->setSize(20.0f, 20.0f);
    root->appendChild(reporting);
    EXPECT_TRUE(settles()) << "nor one whose class reports its changes";

    renderer::Sprite loading;
    loading.width = loading.height = 8;
    loading.flags = renderer::Sprite::Loading;
    box->setBackgroundSprite(&loading);
    EXPECT_FALSE(settles()) << "an image still loading is filled in place";
    loading.flags = 0;
    EXPECT_TRUE(trackedFrame()) << "the frame after it arrived";
    EXPECT_FALSE(trackedFrame());
    box->clearBackgroundImage();
}

} // namespace
} // namespace F2
