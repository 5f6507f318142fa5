#include "app/shell/FrameRenderer.h"

#include "app/shell/testing/ProgramFixture.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/text/UString.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TextCell.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/views/UIView.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

// The program's frame loop, window and frame renderer over the GL engine: what each frame leaves in the swap
// chain's back buffer (what the window shows) is read back from the device.
class FrameRendererTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped())
            return;
        ThemeManager::instance();
        ui::styles::StyleSheet::instance().loadFromData("test/redraw.css", ".lit { color: #30c050; }");
        UIElement::registerTrackedDrawing<test::TextCell>();
        panel = add(m_tree->root(), 0, 0, 320, 240, "panel");
        panel->setStyleSheetPath("test/redraw.css");
        colour = box(10, 10, 0xFF2040E0u);
        styled = box(60, 10, 0xFF808080u);
        turned = box(110, 10, 0xFFE0E020u);
        removed = box(160, 10, 0xFFE020E0u);
        hidden = box(210, 10, 0xFF20E0E0u);
        moving = box(10, 170, 0xFFFFFFFFu);
        text = new test::TextCell();
        text->setPosition(10.0f, 80.0f);
        text->setSize(200.0f, 40.0f);
        text->setFontScale(-24.0f);
        text->setText(UString::fromUtf8("12.34"));
        panel->appendChild(text);
    }

    // A 40 x 40 box of a solid colour (0xAABBGGRR).
    UIElement* box(float x, float y, std::uint32_t rgba) {
        UIElement* element = add(panel, x, y, 40, 40, "box");
        element->setBackgroundImage("white");
        element->setColor(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24);
        return element;
    }
    std::vector<std::uint8_t> shown() {
        return m_core->device()->readFramebufferPixels(m_core->swapChain()->framebuffer()).pixels;
    }
    // One frame of the loop; whether it was drawn.
    bool frame() {
        const std::uint64_t drawn = m_renderer.drawnFrameCount();
        frames();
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
    test::TextCell* text = nullptr;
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

// Windows of other tests on a shared display expose this one now and then; while it lives, only the
// exposures the test pushes pass.
class PushedExposuresOnly {
public:
    PushedExposuresOnly() { SDL_SetEventFilter(&filter, &pushing); }
    ~PushedExposuresOnly() { SDL_SetEventFilter(nullptr, nullptr); }
    PushedExposuresOnly(const PushedExposuresOnly&) = delete;
    PushedExposuresOnly& operator=(const PushedExposuresOnly&) = delete;

    bool pushing = false;

private:
    static int SDLCALL filter(void* pushing, SDL_Event* event) {
        return event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_EXPOSED ||
               *static_cast<const bool*>(pushing);
    }
};

TEST_F(FrameRendererTest, AFrameThatDrawsNothingPresentsNothingUnlessTheWindowLostWhatItShowed) {
    auto* chain = dynamic_cast<renderer::windows::D3D11SwapChain*>(m_core->swapChain());
    ASSERT_NE(chain, nullptr);
    PushedExposuresOnly exposures;
    settle();
    const std::vector<std::uint8_t> drawn = shown();
    const std::uint32_t presented = chain->presentCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(frame());
    EXPECT_EQ(chain->presentCount(), presented) << "the window still shows the last frame";

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = m_windowId;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    const std::uint64_t drawnFrames = m_renderer.drawnFrameCount();
    exposures.pushing = true;
    push(exposed);
    exposures.pushing = false;
    EXPECT_EQ(m_renderer.drawnFrameCount(), drawnFrames) << "the held frame is shown, not drawn again";
    EXPECT_EQ(chain->presentCount(), presented + 1);
    EXPECT_TRUE(shown() == drawn);
    EXPECT_FALSE(frame());
    EXPECT_EQ(chain->presentCount(), presented + 1);

    colour->setColor(0xE0, 0x30, 0x30, 0xFF);
    EXPECT_TRUE(frame());
    EXPECT_EQ(chain->presentCount(), presented + 2);
}

} // namespace
} // namespace F2
