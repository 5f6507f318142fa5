#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/keyboard/UIVirtualKeyboard.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/keyboard/VirtualKeyboardHost.h"
#include "engine/ui/keyboard/testing/KeyboardFixture.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/InputState.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;
using renderer::canvastest::Rgba;

constexpr std::uint32_t kClear = 0xFF000000u;

bool near(const Rgba& a, const Rgba& b, int tolerance = 3) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// The letter keyboard on an 800 x 600 screen, drawn through the canvas on the device and read back.
class UIVirtualKeyboardPixelTest : public ::testing::Test, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(Backend::D3D11, 800, 600))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        renderer::api::IDevice* gpu = device;
        MVRenderer::setDeviceSource([gpu] { return gpu; });
        m_savedScreen = *MVScreen::instance();
        MVScreen::instance()->m_uiScale = 1.0f;
        MVScreen::instance()->m_dpiFactor = 1.0f;
        MVScreen::instance()->setSize(800, 600, 0, false);
        keys = std::make_unique<test::KeyboardEnvironment>();
        canvas->setFontManager(MVRenderer::instance()->fontManager());
        InputState::instance().resetForTesting();

        auto theme = std::make_shared<VozThemeData>();
        theme->virtualKeyboardStyle = "dark";
        theme->btnSolidStyle = "color=#3060C0";
        theme->btnTextStyle = "color=#FFFFFF";
        theme->backgroundTopColor = {0x20, 0xA0, 0x40, 0xFF};
        theme->accent = {0x90, 0x20, 0x20, 0xFF};
        m_savedTheme = ThemeManager::instance()->currentTheme;
        ThemeManager::instance()->currentTheme = theme;
    }
    void TearDown() override {
        if (!device)
            return;
        host.reset();
        ThemeManager::instance()->currentTheme = m_savedTheme;
        canvas->setFontManager(nullptr);
        keys.reset();
        MVRenderer::setDeviceSource(nullptr);
        *MVScreen::instance() = m_savedScreen;
        stop();
    }

    // One frame of the keyboard alone, read back.
    renderer::api::PixelData frame() {
        keys->advanceMs(16);
        host->beginFrame();
        host->place();
        host->render(*canvas);
        return render(kClear);
    }
    // The window point of a point in the keyboard's own coordinates.
    std::pair<int, int> at(float x, float y) const {
        const UIVirtualKeyboard& k = *host->keyboard();
        return {static_cast<int>(k.x() + k.contentOffsetX() + x),
                static_cast<int>(k.y() + k.contentOffsetY() + y)};
    }

    std::unique_ptr<test::KeyboardEnvironment> keys;
    std::unique_ptr<VirtualKeyboardHost> host = std::make_unique<VirtualKeyboardHost>();

private:
    MVScreen m_savedScreen;
    std::shared_ptr<VozThemeData> m_savedTheme;
};

TEST_F(UIVirtualKeyboardPixelTest, KeysBackgroundAndLabelsAreDrawnAndSlideUpFromTheBottom) {
    const Rgba background{0x20, 0xA0, 0x40, 0xFF};
    const Rgba key{0x30, 0x60, 0xC0, 0xFF};
    host->setTextInputKind(UIVirtualKeyboard::KindNumeric);
    host->setVirtualKeyboardVisible(true);

    // The first frame shows only the top 34 pixels of the keyboard.
    auto data = frame();
    EXPECT_TRUE(near(pixel(data, 400, 595), background) || near(pixel(data, 400, 595), key));
    EXPECT_TRUE(near(pixel(data, 400, 500), rgba(kClear)));

    for (int i = 0; i < 60 && host->isVirtualKeyboardSliding(); ++i)
        data = frame();
    ASSERT_FALSE(host->isVirtualKeyboardSliding());
    const VirtualKeyboard& letters = *host->keyboard()->activeKeyboard();
    const VirtualKeyboard::Key& q = letters.rows()[0].keys[0];

    // Inside the q key, clear of its label and rounded corners: the key colour.
    const auto [kx, ky] = at(q.left + 6, q.top + 6);
    EXPECT_TRUE(near(pixel(data, kx, ky), key)) << kx << "," << ky;
    // Below the last row: the keyboard's own background; far above the keyboard: nothing.
    const auto [bx, by] = at(300, letters.scaledHeight() - 2);
    EXPECT_TRUE(near(pixel(data, bx, by), background)) << bx << "," << by;
    EXPECT_TRUE(near(pixel(data, 400, 300), rgba(kClear)));

    // Labels: white ink in the middle of the key, none in its top band; the enter key shows its image from
    // the keyboard's atlas on the accent colour, within the key.
    const auto ink = [&](const VirtualKeyboard::Key& k, float inset, float band) {
        const auto [left, top] = at(k.left + inset, k.top + inset);
        const auto [right, bottom] = at(k.right - inset, band > 0 ? k.top + band : k.bottom - inset);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += pixel(data, x, y)[1] > 0xC0 && pixel(data, x, y)[2] > 0xC0;
        return count;
    };
    EXPECT_GT(ink(q, 0, 0), 20);
    EXPECT_EQ(ink(q, 4, 8), 0);
    const VirtualKeyboard::Key& enter = letters.rows()[3].keys[3];
    const auto [ex, ey] = at(enter.left + 6, enter.top + 6);
    EXPECT_TRUE(near(pixel(data, ex, ey), {0x90, 0x20, 0x20, 0xFF})) << ex << "," << ey;
    EXPECT_GT(ink(enter, 0, 0), 20);
    EXPECT_EQ(ink(enter, 0, 0), ink(enter, -4, 0)) << "nothing drawn outside the key";
}

} // namespace
} // namespace F2
