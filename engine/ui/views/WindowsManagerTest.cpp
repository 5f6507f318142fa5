#include "engine/ui/views/WindowsManager.h"

#include "engine/ui/views/testing/FakeSystemWindow.h"
#include "engine/ui/views/testing/ViewTestHost.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

using FakeWindow = test::FakeSystemWindow;

class WindowsManagerTest : public test::ViewFixture {
protected:
    void TearDown() override {
        for (renderer::api::ISystemWindow* window : registry->windows())
            registry->unregisterWindow(window);
        ViewFixture::TearDown();
    }
    WindowsManager* registry = WindowsManager::instance();
};

TEST_F(WindowsManagerTest, KeyboardTargetIsTheFocusedElementUnlessItsWindowIsInactive) {
    UIElement* inside = add(root, 10, 10, 20, 20, "inside");
    UIElement* outside = add(root, 300, 300, 20, 20, "outside");
    drawFrame();
    EXPECT_EQ(registry->keyboardTarget(), nullptr) << "nothing holds the focus";
    inside->setFocus();
    EXPECT_EQ(registry->keyboardTarget(), inside) << "no window registered";

    FakeWindow window;
    const WindowsManager::Rect area{0.0f, 0.0f, 100.0f, 100.0f};
    registry->registerWindow(&window, &area);
    window.active = false;
    EXPECT_EQ(registry->keyboardTarget(), nullptr);
    window.active = true;
    EXPECT_EQ(registry->keyboardTarget(), inside);
    outside->setFocus();
    window.active = false;
    EXPECT_EQ(registry->keyboardTarget(), outside) << "the focused element lies in no registered window";

    const WindowsManager::Rect nowhere{250.0f, 250.0f, 400.0f, 400.0f};
    registry->registerWindow(nullptr, &nowhere);
    EXPECT_EQ(registry->keyboardTarget(), outside) << "a window without an object does not hold keys back";

    EXPECT_EQ(registry->windowAt(100.0f, 100.0f), &window) << "edges belong to the window";
    EXPECT_EQ(registry->windowAt(100.5f, 0.0f), nullptr);
    EXPECT_EQ(registry->rectOf(&window), &area);
    FakeWindow other;
    EXPECT_EQ(registry->rectOf(&other), nullptr);
    EXPECT_EQ(registry->windows().size(), 2u);
}

TEST_F(WindowsManagerTest, TheLayerFollowsTheCurrentViewFromTheNextFrame) {
    UIViewManager& views = UIViewManager::instance();
    test::RecordingView first("first", nullptr);
    test::RecordingView second("second", nullptr);
    UIElement* layer = registry->layer();
    EXPECT_EQ(layer->name(), "pWindowsManager");
    EXPECT_FALSE(layer->isVisible());

    views.openView(&first);
    nextFrame();
    EXPECT_EQ(layer->parent(), &first.element());
    views.openView(&second);
    EXPECT_EQ(layer->parent(), &first.element()) << "not during the open";
    nextFrame();
    EXPECT_EQ(layer->parent(), &second.element());

    views.closeView(&first);
    nextFrame();
    EXPECT_EQ(layer->parent(), &second.element()) << "the closed view did not hold it";
    views.closeView(&second);
    EXPECT_EQ(layer->parent(), &second.element());
    nextFrame();
    EXPECT_EQ(layer->parent(), nullptr);

    // A view destroyed while it holds the layer leaves it alive.
    {
        test::RecordingView third("third", nullptr);
        views.openView(&third);
        nextFrame();
        EXPECT_EQ(layer->parent(), &third.element());
        views.closeView(&third);
    }
    UIElement::deletePending();
    EXPECT_EQ(registry->layer(), layer);
    EXPECT_EQ(layer->parent(), nullptr);
    nextFrame();
}

} // namespace
} // namespace F2
