#pragma once

#include "engine/ui/element/RedrawTracker.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/DeviceTreeFixture.h"
#include "engine/ui/element/testing/TrackedFrame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <vector>

namespace F2::test {

// A change to a widget that shows on the screen.
struct DrawingChange {
    const char* what;
    std::function<void()> apply;
    // Seen by the widget's own update (the owner wrote a public field): drawn one frame later.
    bool seenByUpdate = false;
};

// One kind of widget: builds one into the parent and lists changes of it that show.
struct WidgetKind {
    const char* name;
    std::function<std::vector<DrawingChange>(UIElement* parent)> build;
};

// An element tree drawn through a Direct3D 11 device over the GL engine only in the frames a redraw tracker
// asks for, as the program's frame renderer draws it: between them the window shows the last drawn frame.
// Every frame that is not drawn is drawn in full aside as well, and must report no change and look exactly
// as the frame shown, so that a change nothing reported fails where it happens. Skipped where this machine
// has no OpenGL 3.3 context.
class RedrawFixture : public DeviceTreeFixture {
protected:
    static constexpr std::uint32_t kWidth = 320;
    static constexpr std::uint32_t kHeight = 240;
    static constexpr std::uint32_t kBackground = 0xFF201A14u;

    RedrawFixture()
        : DeviceTreeFixture(kWidth, kHeight) {}
    void SetUp() override {
        DeviceTreeFixture::SetUp();
        if (!IsSkipped())
            tracker.watchDevice(gl.device);
    }
    void TearDown() override {
        tracker.watchDevice(nullptr);
        DeviceTreeFixture::TearDown();
    }
    // One frame in the program's order: due tasks and deletions, whether to draw is decided, the tree is
    // updated, then drawn when so decided. Whether it was drawn.
    bool frame(bool checked = true) {
        if (trackedFrame(env, tracker, root, [this] {
                root->render(*gl.canvas);
                tracker.endDraw(*gl.canvas);
                shown = gl.render(kBackground).pixels;
            }))
            return true;
        if (!checked)
            return false;
        const std::uint64_t generation = UIElement::drawGeneration();
        root->render(*gl.canvas);
        EXPECT_EQ(UIElement::drawGeneration(), generation) << "drawing the unchanged tree reported a change";
        const std::vector<std::uint8_t> full = gl.render(kBackground).pixels;
        EXPECT_EQ(differingPixels(full, shown), 0u) << "the tree changed without reporting it";
        return false;
    }
    // Frames until one is not drawn; false when they all are.
    bool settles(int frames = 60) {
        for (int i = 0; i < frames; ++i)
            if (!frame())
                return true;
        return false;
    }
    // How many of that many frames are drawn.
    int drawnOf(int frames, bool checked = true) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i)
            drawn += frame(checked) ? 1 : 0;
        return drawn;
    }
    // The tree settles; then each change in turn is drawn in the frame after it (or the one after that, for
    // changes the update sees), settles again (an animation it starts runs out) and shows.
    void expectEachChangeDrawn(std::span<const DrawingChange> changes) {
        ASSERT_TRUE(settles()) << "an unchanged tree is drawn again";
        for (const DrawingChange& change : changes) {
            ASSERT_TRUE(settles()) << change.what;
            const std::vector<std::uint8_t> before = shown;
            change.apply();
            if (change.seenByUpdate)
                frame(false);
            EXPECT_TRUE(frame()) << change.what << " is drawn";
            EXPECT_TRUE(settles()) << change.what << ", then nothing";
            EXPECT_GT(differingPixels(before, shown), 0u) << change.what << " shows";
        }
    }
    // Each kind on its own in an area of the root: an unchanged tree of it is not drawn again, and each of
    // its changes is drawn once (expectEachChangeDrawn).
    void expectEachKindDrawnOnlyWhenChanged(const std::vector<WidgetKind>& kinds) {
        for (const WidgetKind& kind : kinds) {
            SCOPED_TRACE(kind.name);
            auto* area = new UIElement();
            area->setSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
            root->appendChild(area);
            const std::vector<DrawingChange> changes = kind.build(area);
            prepareArea(area);
            expectEachChangeDrawn(changes);
            area->deleteLater();
            EXPECT_TRUE(frame());
            EXPECT_TRUE(settles());
        }
    }
    // After a kind's widget was built into its area.
    virtual void prepareArea(UIElement* area) {}
    static std::size_t differingPixels(const std::vector<std::uint8_t>& a,
                                       const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size())
            return std::max(a.size(), b.size()) / 4;
        std::size_t count = 0;
        for (std::size_t i = 0; i + 3 < a.size(); i += 4)
            count += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3])
                         ? 1
                         : 0;
        return count;
    }

    RedrawTracker tracker;
    // What the window shows: the last drawn frame.
    std::vector<std::uint8_t> shown;
};

} // namespace F2::test
