#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/testing/TextBoxFixture.h"
#include "engine/ui/element/RedrawTracker.h"
#include "engine/ui/keyboard/UIVirtualKeyboard.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/keyboard/VirtualKeyboardHost.h"
#include "engine/ui/keyboard/testing/KeyboardFixture.h"
#include "engine/ui/themes/ThemeManager.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace F2 {
namespace {

using renderer::canvastest::Rgba;

constexpr std::uint32_t kClear = 0xFF000000u;

bool near(const Rgba& a, const Rgba& b, int tolerance = 3) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// The application core in on-screen keyboard mode, as the element layer sees it: the test's clocks, and the
// text boxes' keyboard requests answered by the keyboard's host.
class KeyboardModeEnvironment final : public UIEnvironment {
public:
    KeyboardModeEnvironment(test::TestUIEnvironment& base, VirtualKeyboardHost& host)
        : m_base(base)
        , m_host(host) {
        UIEnvironment::setCurrent(this);
    }
    ~KeyboardModeEnvironment() override { UIEnvironment::setCurrent(&m_base); }

    std::int64_t elapsedMs() override { return m_base.elapsedMs(); }
    std::int64_t wallTicks() override { return m_base.wallTicks(); }
    std::int64_t frameDurationNs() override { return m_base.frameDurationNs(); }
    void postDelayed(std::function<void()> task, std::int64_t delayMs) override {
        m_base.postDelayed(std::move(task), delayMs);
    }
    void setClipboardText(const std::string& utf8) override { m_base.setClipboardText(utf8); }
    void setCursorId(int id) override { m_base.setCursorId(id); }
    int cursorId() override { return m_base.cursorId(); }
    void playSound(const std::string& name) override { m_base.playSound(name); }
    void setTextInputKind(int kind) override { m_host.setTextInputKind(kind); }
    void setTextInputRect(float left, float top, float right, float bottom) override {
        m_host.setTextInputRect(left, top, right, bottom);
    }
    bool isVirtualKeyboardMode() override { return true; }
    bool isVirtualKeyboardShown() override { return m_host.isVirtualKeyboardShown(); }
    bool isVirtualKeyboardSliding() override { return m_host.isVirtualKeyboardSliding(); }
    MVPlatformIME* showVirtualKeyboard(bool show, const std::string& text, std::uint32_t start,
                                       std::uint32_t end, bool multiLine, int kind) override {
        return m_host.showVirtualKeyboard(show, text, start, end, multiLine, kind);
    }

private:
    test::TestUIEnvironment& m_base;
    VirtualKeyboardHost& m_host;
};

// Text boxes on the device with the on-screen keyboard drawn on top and read back; pointer events reach the
// keyboard first.
class UIVirtualKeyboardDeviceTest : public test::TextBoxFixture {
protected:
    void SetUp() override {
        TextBoxFixture::SetUp();
        if (!canvas)
            return;
        keys = std::make_unique<test::KeyboardEnvironment>();
        canvas->setFontManager(MVRenderer::instance()->fontManager());
        host = std::make_unique<VirtualKeyboardHost>();
        mode = std::make_unique<KeyboardModeEnvironment>(env, *host);
        InputState::instance().setPointerDispatcher([this](float x, float y, int kind, int index) {
            if (!host->routePointer(x, y, kind, index))
                router.route(x, y, kind, index);
        });
    }
    void TearDown() override {
        if (!canvas)
            return;
        if (m_savedTheme)
            ThemeManager::instance()->currentTheme = *m_savedTheme;
        mode.reset();
        host.reset();
        keys.reset();
        TextBoxFixture::TearDown();
    }

    // A theme whose keyboard colours are told apart on the screen.
    void useTheme() {
        auto theme = std::make_shared<VozThemeData>();
        theme->virtualKeyboardStyle = "dark";
        theme->btnSolidStyle = "color=#3060C0";
        theme->btnTextStyle = "color=#FFFFFF";
        theme->backgroundTopColor = {0x20, 0xA0, 0x40, 0xFF};
        theme->accent = {0x90, 0x20, 0x20, 0xFF};
        m_savedTheme = ThemeManager::instance()->currentTheme;
        ThemeManager::instance()->currentTheme = theme;
    }
    // One frame as the application core runs it in keyboard mode, read back.
    renderer::api::PixelData frame() {
        keys->advanceMs(16);
        env.advance(16);
        host->beginFrame();
        InputState::instance().processEvents();
        UIElement::updateTree(root);
        host->place();
        root->render(*canvas);
        host->render(*canvas);
        return render(kClear);
    }
    // The window point of a point in the keyboard's own coordinates.
    std::pair<int, int> at(float x, float y) const {
        const UIVirtualKeyboard& k = *host->keyboard();
        return {static_cast<int>(k.x() + k.contentOffsetX() + x),
                static_cast<int>(k.y() + k.contentOffsetY() + y)};
    }
    // Until the keyboard has slid in or out (it has a height from its first frame on).
    void settle() {
        for (int i = 0; i < 100 && (i < 2 || host->isVirtualKeyboardSliding()); ++i)
            frame();
    }
    void tapKey(std::size_t row, std::size_t index) {
        UIVirtualKeyboard& k = *host->keyboard();
        const VirtualKeyboard::Key& key = *k.activeKeyboard()->keyAt(row, index);
        const float x = k.x() + k.contentOffsetX() + (key.left + key.right) / 2.0f;
        const float y = k.y() + k.contentOffsetY() + (key.top + key.bottom) / 2.0f;
        click(x, y);
        frame();
    }

    std::unique_ptr<test::KeyboardEnvironment> keys;
    std::unique_ptr<VirtualKeyboardHost> host;
    std::unique_ptr<KeyboardModeEnvironment> mode;

private:
    std::optional<std::shared_ptr<VozThemeData>> m_savedTheme;
};

TEST_F(UIVirtualKeyboardDeviceTest, APressedBoxOpensTheKeyboardWhoseKeysTypeIntoIt) {
    UITextBox* name = addBox(100, 40, 300, 40, "name");
    UITextBox* amount = addBox(100, 100, 300, 40, "amount");
    amount->setAttribute("type", "numeric");
    frame();

    click(150, 60);
    ASSERT_TRUE(name->hasFocus());
    ASSERT_TRUE(host->isVirtualKeyboardShown());
    EXPECT_EQ(name->imeConnection(), host->keyboard()->ime());
    EXPECT_EQ(host->keyboard()->activeIndex(), UIVirtualKeyboard::Letters);
    settle();
    tapKey(2, 0); // shift, latched until pressed again
    tapKey(1, 0); // A
    tapKey(2, 0);
    tapKey(1, 4); // g
    tapKey(3, 1); // space
    tapKey(0, 2); // e
    tapKey(0, 2);
    tapKey(2, 8); // backspace
    EXPECT_EQ(name->utf16Text().toUtf8(), "Ag e");

    int finished = 0;
    auto keep = name->editingFinished.connect([&] { ++finished; });
    tapKey(3, 3); // enter
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(host->isVirtualKeyboardShown()) << "Enter closes the keyboard";
    settle();

    // A numeric box gets the pad.
    click(150, 120);
    ASSERT_TRUE(amount->hasFocus());
    EXPECT_EQ(name->imeConnection(), nullptr);
    settle();
    EXPECT_EQ(host->keyboard()->activeIndex(), UIVirtualKeyboard::NumericPad);
    tapKey(0, 1); // 2
    tapKey(1, 0); // 4
    tapKey(3, 2); // backspace
    tapKey(2, 2); // 9
    EXPECT_EQ(amount->utf16Text().toUtf8(), "29");

    // The focus leaves: the connection is detached and the keyboard slides out.
    amount->removeFocus();
    EXPECT_FALSE(host->isVirtualKeyboardShown());
}

TEST_F(UIVirtualKeyboardDeviceTest, KeysBackgroundAndLabelsAreDrawnAndSlideUpFromTheBottom) {
    const Rgba background{0x20, 0xA0, 0x40, 0xFF};
    const Rgba key{0x30, 0x60, 0xC0, 0xFF};
    useTheme();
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

// Frames drawn only when a redraw tracker asks for them, in the application core's order: the keyboard is
// drawn while it slides and while a key's colour moves to its hover colour, and not again while it rests.
TEST_F(UIVirtualKeyboardDeviceTest, AKeyboardAtRestIsNotDrawnAgainButItsSlideAndHoverColoursAre) {
    RedrawTracker tracker;
    const auto trackedFrame = [&] {
        keys->advanceMs(16);
        env.advance(16);
        host->beginFrame();
        InputState::instance().processEvents();
        const bool draw = tracker.needsRedraw();
        if (draw)
            tracker.beginDraw();
        UIElement::updateTree(root);
        host->place();
        if (draw) {
            root->render(*canvas);
            host->render(*canvas);
            tracker.endDraw(*canvas);
            render(kClear);
        }
        return draw;
    };
    const auto drawnOf = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i)
            drawn += trackedFrame() ? 1 : 0;
        return drawn;
    };
    trackedFrame();
    EXPECT_EQ(drawnOf(10), 0);

    host->setTextInputKind(UIVirtualKeyboard::KindText);
    host->setVirtualKeyboardVisible(true);
    int sliding = 0;
    for (; sliding < 100 && (sliding < 2 || host->isVirtualKeyboardSliding()); ++sliding)
        EXPECT_TRUE(trackedFrame()) << "sliding in, frame " << sliding;
    EXPECT_GT(sliding, 5);
    EXPECT_LE(drawnOf(5), 2);
    EXPECT_EQ(drawnOf(20), 0) << "at rest";

    // The pointer onto a key: its colours move to the hover colours in the frames after.
    const VirtualKeyboard::Key& q = host->keyboard()->activeKeyboard()->rows()[0].keys[0];
    const auto [qx, qy] = at((q.left + q.right) / 2.0f, (q.top + q.bottom) / 2.0f);
    InputState::instance().pushPointer(static_cast<float>(qx), static_cast<float>(qy), 0, false);
    const int hover = drawnOf(60);
    EXPECT_GT(hover, 2);
    EXPECT_LT(hover, 60);
    EXPECT_EQ(drawnOf(20), 0) << "hovered, at rest";

    host->setVirtualKeyboardVisible(false);
    EXPECT_GT(drawnOf(60), 5) << "sliding out";
    EXPECT_EQ(drawnOf(20), 0) << "gone";
}

} // namespace
} // namespace F2
