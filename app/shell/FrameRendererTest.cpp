#include "app/shell/FrameRenderer.h"

#include "app/shell/MainElementTree.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/UString.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/widgets/InputState.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// Draws its text, as labels do; its drawing reads nothing but the element's own state.
class TextCell final : public UIElement {
public:
    void drawContent(renderer::Canvas& canvas) override {
        UIElement::drawContent(canvas);
        if (TextLayout* layout = textLayoutIfAny())
            canvas.drawTextLayout(*layout);
    }
};

// The program's frame loop, window and frame renderer over the GL engine, with a clock the test drives: what
// each frame leaves in the swap chain's back buffer (what the window shows) is read back from the device.
class FrameRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        m_core = std::make_unique<AppCoreWindows>();
        m_core->setStageTickForTesting([](int) {});
        platform::WindowConfig config;
        config.width = 320;
        config.height = 240;
        config.openGL = true;
        if (!m_core->openWindow(config))
            GTEST_SKIP() << "no display";
        m_core->window()->show();
        if (!m_renderer.start(*m_core))
            GTEST_SKIP() << "no renderer";
        m_env = std::make_unique<test::TestUIEnvironment>();
        ThemeManager::instance();
        ui::styles::StyleSheet::instance().loadFromData("test/redraw.css", ".lit { color: #30c050; }");
        UIElement::registerTrackedDrawing<TextCell>();
        m_tree = std::make_unique<MainElementTree>();

        panel = new UIElement();
        panel->setSize(320.0f, 240.0f);
        panel->setStyleSheetPath("test/redraw.css");
        m_tree->root()->appendChild(panel);
        colour = box(10, 10, 0xFF2040E0u);
        styled = box(60, 10, 0xFF808080u);
        turned = box(110, 10, 0xFFE0E020u);
        removed = box(160, 10, 0xFFE020E0u);
        hidden = box(210, 10, 0xFF20E0E0u);
        moving = box(10, 170, 0xFFFFFFFFu);
        text = new TextCell();
        text->setPosition(10.0f, 80.0f);
        text->setSize(200.0f, 40.0f);
        text->setFontScale(-24.0f);
        text->setText(UString::fromUtf8("12.34"));
        panel->appendChild(text);
    }
    void TearDown() override {
        m_tree.reset();
        if (m_core) {
            m_renderer.stop(*m_core);
            m_core->closeWindow();
        }
        m_env.reset();
        m_core.reset();
        InputState::instance().resetForTesting();
    }

    // A 40 x 40 box of a solid colour (0xAABBGGRR).
    UIElement* box(float x, float y, std::uint32_t rgba) {
        auto* element = new UIElement();
        element->setPosition(x, y);
        element->setSize(40.0f, 40.0f);
        element->setBackgroundImage("white");
        element->setColor(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24);
        panel->appendChild(element);
        return element;
    }

    std::vector<std::uint8_t> shown() {
        return m_core->device()->readFramebufferPixels(m_core->swapChain()->framebuffer()).pixels;
    }
    // One frame of the loop, 16 ms after the last; whether it was drawn in full.
    bool frame() {
        const std::uint64_t drawn = m_renderer.drawnFrameCount();
        m_env->advance(16);
        m_core->pumpEvents();
        m_core->processFrame();
        return m_renderer.drawnFrameCount() > drawn;
    }
    // The same tree drawn again in full, without a frame's update.
    std::vector<std::uint8_t> fullRedraw() {
        m_renderer.invalidate();
        if (renderer::Canvas* canvas = m_renderer.beginFrame(*m_core))
            m_tree->view()->draw(*canvas);
        m_renderer.endFrame(*m_core);
        return shown();
    }
    // Frames until one is shown again without drawing (a change laid out while drawing costs one more).
    void settle() {
        for (int i = 0; i < 4 && frame(); ++i) {
        }
    }

    UIElement* panel = nullptr;
    UIElement* colour = nullptr;
    UIElement* styled = nullptr;
    UIElement* turned = nullptr;
    UIElement* removed = nullptr;
    UIElement* hidden = nullptr;
    UIElement* moving = nullptr;
    TextCell* text = nullptr;
    FrameRenderer m_renderer;

private:
    test::TempDir m_home;
    std::unique_ptr<AppCoreWindows> m_core;
    std::unique_ptr<test::TestUIEnvironment> m_env;
    std::unique_ptr<MainElementTree> m_tree;
};

TEST_F(FrameRendererTest, EachKindOfChangeIsDrawnAsAFullRedrawAndAnUnchangedFrameStaysAsItWas) {
    struct Change {
        const char* kind;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"property", [&] { colour->setColor(0xE0, 0x30, 0x30, 0xFF); }},
        // Restyled on its way to the canvas.
        {"style class", [&] { styled->replaceStyleClasses({"lit"}); }},
        {"text", [&] { text->setText(UString::fromUtf8("98.76")); }},
        {"transform", [&] { turned->setAngle(30.0f); }},
        {"child added", [&] { box(260, 10, 0xFF3060F0u); }},
        {"child removed", [&] { removed->deleteLater(); }},
        {"visibility", [&] { hidden->hide(); }},
    };
    ASSERT_TRUE(frame());
    for (const Change& change : changes) {
        settle();
        const std::vector<std::uint8_t> before = shown();
        change.apply();
        EXPECT_TRUE(frame()) << change.kind;
        const std::vector<std::uint8_t> next = shown();
        EXPECT_TRUE(next != before) << change.kind << " shows";
        EXPECT_TRUE(next == fullRedraw()) << change.kind;
        EXPECT_FALSE(frame()) << change.kind << ", then nothing";
        EXPECT_TRUE(shown() == next) << change.kind << ", then nothing";
    }
}

TEST_F(FrameRendererTest, ARunningAnimationIsDrawnEveryFrameUntilItEnds) {
    settle();
    moving->addAnimation(PositionAnimation(100.0f, 200.0f, 170.0f).build());
    std::vector<std::uint8_t> previous = shown();
    int frames = 0;
    while (moving->hasAnimationGroup() && frames < 20) {
        ++frames;
        ASSERT_TRUE(frame()) << "frame " << frames;
        const std::vector<std::uint8_t> next = shown();
        EXPECT_TRUE(next == fullRedraw()) << "frame " << frames;
        if (moving->hasAnimationGroup()) {
            EXPECT_TRUE(next != previous) << "frame " << frames << " moved on";
        }
        previous = next;
    }
    EXPECT_GT(frames, 3);
    EXPECT_FALSE(moving->hasAnimationGroup());
    settle();
    EXPECT_FALSE(frame()) << "the animation is over";
    EXPECT_EQ(moving->x(), 200.0f);
}

} // namespace
} // namespace F2
