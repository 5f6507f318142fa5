#include "app/shell/ApplicationVoz.h"
#include "app/shell/GalleryScreen.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/media/TestPatternCapture.h"
#include "engine/platform/Folders.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/controls/UIRadioButton.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/LeanListbox.h"
#include "engine/ui/forms/UISelectorPicker.h"
#include "engine/ui/rich/UIAnimatedSprite.h"
#include "engine/ui/rich/UICollapsibleLabel.h"
#include "engine/ui/rich/UIElidedLabel.h"
#include "engine/ui/rich/UIGridColorPicker.h"
#include "engine/ui/rich/UIWebCamera.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/widgets/Hints.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace F2 {
namespace {

using renderer::canvas::RectF;

constexpr int kGalleryWidth = 1024;
constexpr int kGalleryHeight = 768;
// Glyph and image edges that another driver rounds differently (78 pixels); one changed letter of the QR
// code's text alone changes 600.
constexpr double kPixelShareTolerance = 0.0001;

// The text zbarimg reads from the QR code of a PNG; empty when it reads none.
std::string readQrCode(const std::string& png) {
    const std::string command = "zbarimg --raw -q '" + png + "' 2>/dev/null";
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe))
            text += chunk.data();
        ::pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool zbarimgInstalled() {
    return std::system("command -v zbarimg >/dev/null 2>&1") == 0;
}

// The gallery in the running program with the dark theme, in a 1024 x 768 window, driven by SDL events.
// The camera has no device, so its test pattern shows.
class GalleryProgramTest : public test::ScreenProgramFixture<GalleryScreen> {
protected:
    void SetUp() override {
        ::setenv("ZR_CAMERA_DEVICE", "/nonexistent/video0", 1);
        ScreenProgramFixture::SetUp();
    }
    void setUpProgram() override {
        // The pickers' captions are keys of the interface language, as in the program.
        MVLocalization::instance().loadStartupLanguage();
        // Images of the pack that are not in an atlas (the list box's fades) come back through the bus.
        m_core->setMessageQueue(m_bus);
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        ::unsetenv("ZR_CAMERA_DEVICE");
    }

    GalleryScreen& openGallery() {
        EXPECT_TRUE(resizeWindow(kGalleryWidth, kGalleryHeight));
        return openScreen(std::make_unique<GalleryScreen>(), 2, "black");
    }
    template <class T = UIElement> T* part(const char* name) {
        auto* found = dynamic_cast<T*>(m_screen->element().findChild(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static RectF rectOf(UIElement* element) { return element->getGlobalRect(false); }
    static std::array<int, 2> centreOf(UIElement* element) {
        const RectF r = rectOf(element);
        return {static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2)};
    }
    void clickOn(UIElement* element) {
        const auto [x, y] = centreOf(element);
        click(x, y);
        frames(2);
    }
    // The hint of the element's tooltip after the pointer rests on it, null when none shows.
    UIElement* hoverForHint(UIElement* target) {
        const auto [x, y] = centreOf(target);
        motion(x - 1, y);
        motion(x, y);
        frames(20);
        return TooltipState::instance().owner() == target ? shownHint(TooltipState::instance().hint())
                                                          : nullptr;
    }

    static bool isColour(const renderer::Image& image, float x, float y, Color want) {
        const auto& pixels = image.pixels();
        const std::size_t at = (std::size_t(y) * image.width() + std::size_t(x)) * 4;
        return at + 2 < pixels.size() && std::abs(pixels[at] - want.r) <= 3 &&
               std::abs(pixels[at + 1] - want.g) <= 3 && std::abs(pixels[at + 2] - want.b) <= 3;
    }
    // The hint frames' colour (hint_frame).
    static bool isFrameColour(const renderer::Image& image, float x, float y) {
        return isColour(image, x, y, Color{0x2A, 0x30, 0x38, 0xFF});
    }
    static bool isPanelColour(const renderer::Image& image, float x, float y) {
        return isColour(image, x, y, ThemeManager::instance()->currentTheme->panelColor);
    }

    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("test");
};

TEST_F(GalleryProgramTest, EveryWidgetAnswersInputAndTheFrameMatchesItsReferenceWithAReadableQrCode) {
    std::optional<test::LogCapture> log(std::in_place);
    GalleryScreen& gallery = openGallery();
    // The markup, its templates and the pack's images build without a complaint.
    EXPECT_EQ(log->warnings(), std::vector<std::string>{});
    log.reset();

    // What the markup alone sets up: the sprite from its description in the pack, the labels' cut texts,
    // the camera on its test pattern.
    auto* sprite = part<UIAnimatedSprite>("gallerySprite");
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_EQ(sprite->getAttribute("textures"),
              "gallery/pulse1 gallery/pulse2 gallery/pulse3 gallery/pulse4");
    auto* collapsible = part<UICollapsibleLabel>("galleryCollapsible");
    EXPECT_FALSE(collapsible->isExpanded());
    EXPECT_TRUE(collapsible->canExpand());
    EXPECT_TRUE(part<UIElidedLabel>("galleryElided")->isElided());
    // The tail line, narrowed by the padding kept beside it, is cut with an ellipsis, not through a word.
    bool tailElided = false;
    auto keepTail = collapsible->textLayoutForDrawing().elisionChanged.connect(
        [&](bool elided) { tailElided = tailElided || elided; });
    collapsible->invalidateDrawing();
    frames(2);
    EXPECT_TRUE(tailElided);
    auto* camera = part<UIWebCamera>("galleryCamera");
    auto* source = dynamic_cast<media::TestPatternCapture*>(camera->capture());
    ASSERT_NE(source, nullptr);
    // The pattern runs on its own thread in real time; the application clock stays put meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source->framesDelivered() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(source->framesDelivered(), 0u);

    // The check box and its comment.
    auto* check = part<UICheckBox>("galleryCheck");
    ASSERT_FALSE(check->isChecked());
    clickOn(check);
    EXPECT_TRUE(check->isChecked());

    // Five radio buttons, one checked at a time.
    std::vector<UIRadioButton*> radios;
    for (int i = 0; i < 5; ++i)
        radios.push_back(part<UIRadioButton>(("galleryRadio" + std::to_string(i)).c_str()));
    const auto checkedOnes = [&] {
        std::vector<int> on;
        for (int i = 0; i < 5; ++i)
            if (radios[i]->isChecked())
                on.push_back(i);
        return on;
    };
    EXPECT_EQ(checkedOnes(), std::vector<int>{1}) << "as the markup says";
    for (int pick : {3, 0, 4}) {
        clickOn(radios[pick]);
        EXPECT_EQ(checkedOnes(), std::vector<int>{pick});
    }

    // The combo box opens its list over the view; a click on an item makes it current and closes it.
    New::ComboBox* combo = gallery.comboBox();
    ASSERT_EQ(combo->currentIndex(), 3);
    clickOn(combo);
    ASSERT_TRUE(combo->isOpen());
    Dfc::View* fifth = combo->list()->viewAt(5);
    ASSERT_NE(fifth, nullptr);
    clickOn(fifth);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(combo->currentIndex(), 5);

    // The string picker opens below its header; a click on an item picks it and closes it.
    auto* picker = part<UISelectorPicker<std::string>>("galleryPickerString");
    clickOn(picker->bExpand);
    ASSERT_TRUE(picker->isOpen());
    ASSERT_GE(picker->itemElements().size(), 6u);
    clickOn(picker->itemElements()[1].get());
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->value, "5 min");

    // The wheel scrolls the list box; with items hidden at both ends both edges fade.
    New::LeanListbox* list = gallery.listBox();
    const auto [listX, listY] = centreOf(list);
    motion(listX, listY);
    for (int i = 0; i < 3; ++i)
        wheel(listX, listY, -3.0f);
    frames(30);
    EXPECT_LT(list->scrollOffsetY(), 0.0f) << "scrolled down";
    EXPECT_GT(list->firstRealized(), 0u);
    EXPECT_GT(list->scrollOffsetY() + list->contentHeight(), list->getHeight()) << "more below";

    // The attached bar scrolls its panel: a drag of its thumb to the bar's end shows the last line.
    UIElement* scrolled = part("galleryScrolled");
    UIScrollBar* attached = scrolled->verticalScrollBar();
    ASSERT_NE(attached, nullptr);
    const RectF attachedRect = rectOf(attached);
    const auto [thumbX, thumbY] = centreOf(attached->thumb());
    motion(thumbX, thumbY);
    button(thumbX, thumbY, true);
    drag({{thumbX, thumbY + 10}, {thumbX, static_cast<int>(attachedRect.bottom) + 20}});
    button(thumbX, static_cast<int>(attachedRect.bottom) + 20, false);
    frames(2);
    EXPECT_FLOAT_EQ(scrolled->scrollOffsetY(), scrolled->getHeight() - scrolled->contentHeight());

    // The free bar reports the fraction of its thumb: half-way along the bar is one half.
    auto* free = part<UIScrollBar>("galleryFreeBar");
    EXPECT_EQ(free->scrolledElement(), nullptr);
    std::vector<float> fractions;
    auto keep = free->positionChanged.connect([&](float f) { fractions.push_back(f); });
    const RectF freeRect = rectOf(free);
    const auto [freeX, freeY] = centreOf(free->thumb());
    const int middle = static_cast<int>((freeRect.left + freeRect.right) / 2);
    motion(freeX, freeY);
    button(freeX, freeY, true);
    drag({{freeX + 20, freeY}, {middle, freeY}});
    button(middle, freeY, false);
    ASSERT_FALSE(fractions.empty());
    EXPECT_NEAR(fractions.back(), 0.5f, 0.02f);

    // A click on the colour grid selects the swatch under it and announces its colour.
    auto* grid = part<UIGridColorPicker>("galleryGrid");
    std::vector<Color> picked;
    auto keepPicked = grid->colorSelected.connect([&](Color c) { picked.push_back(c); });
    const RectF gridRect = rectOf(grid);
    const int cellWidth = static_cast<int>(gridRect.right - gridRect.left) / 8;
    const int cellHeight = static_cast<int>(gridRect.bottom - gridRect.top) / 3;
    click(static_cast<int>(gridRect.left) + cellWidth * 5 + cellWidth / 2,
          static_cast<int>(gridRect.top) + cellHeight * 2 + cellHeight / 2);
    frames(30);
    EXPECT_EQ(grid->selectedRow(), 2);
    EXPECT_EQ(grid->selectedCol(), 5);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], grid->colors()[2 * 8 + 5]);

    // A hint near each edge turns away from it and stays on the screen; its arrow sticks out of the side
    // that faces the target, within the target's span.
    const RectF screen{0.0f, 0.0f, float(kGalleryWidth), float(kGalleryHeight)};
    const struct {
        const char* target;
        bool (*placed)(const RectF& hint, const RectF& target);
        bool (*pointing)(const RectF& arrow, const RectF& hint, const RectF& target);
    } hints[] = {
        {"galleryHintTop", [](const RectF& h, const RectF& t) { return h.top >= t.bottom; },
         [](const RectF& a, const RectF& h, const RectF& t) {
             return a.top < h.top && a.left >= t.left && a.right <= t.right;
         }},
        {"galleryHintBottom", [](const RectF& h, const RectF& t) { return h.bottom <= t.top; },
         [](const RectF& a, const RectF& h, const RectF& t) {
             return a.bottom > h.bottom && a.left >= t.left && a.right <= t.right;
         }},
        {"galleryHintLeft", [](const RectF& h, const RectF& t) { return h.left >= t.right; },
         [](const RectF& a, const RectF& h, const RectF& t) {
             return a.left < h.left && a.top >= t.top && a.bottom <= t.bottom;
         }},
        {"galleryHintRight", [](const RectF& h, const RectF& t) { return h.right <= t.left; },
         [](const RectF& a, const RectF& h, const RectF& t) {
             return a.right > h.right && a.top >= t.top && a.bottom <= t.bottom;
         }},
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(h.target);
        UIElement* target = part(h.target);
        UIElement* hint = hoverForHint(target);
        ASSERT_NE(hint, nullptr);
        const RectF hintRect = rectOf(hint);
        EXPECT_TRUE(h.placed(hintRect, rectOf(target)));
        EXPECT_GE(hintRect.left, screen.left);
        EXPECT_GE(hintRect.top, screen.top);
        EXPECT_LE(hintRect.right, screen.right);
        EXPECT_LE(hintRect.bottom, screen.bottom);
        UIElement* arrow = nullptr;
        for (std::size_t i = 0; i < hint->childCount(); ++i) {
            UIElement* child = hint->childAt(i);
            if (child->isVisible() && child->name() != "content" && child->className().str() != "__meta")
                arrow = child;
        }
        ASSERT_NE(arrow, nullptr) << "one arrow leaves the hidden set";
        const RectF arrowRect = rectOf(arrow);
        EXPECT_TRUE(h.pointing(arrowRect, hintRect, rectOf(target)));
        // The frame and its arrow are drawn in the frame's colour, over whatever lies under them.
        const renderer::Image shot = capturePng("hint.png");
        EXPECT_TRUE(isFrameColour(shot, hintRect.right - 4, hintRect.bottom - 4)) << "the frame";
        EXPECT_TRUE(isFrameColour(shot, (arrowRect.left + arrowRect.right) / 2,
                                  (arrowRect.top + arrowRect.bottom) / 2))
            << "the arrow";
    }

    // The frame shows the combo box open over the view, the attached bar, shown while the pointer was over
    // its panel and fading out only a while after it left, and the right edge's hint.
    clickOn(combo);
    ASSERT_TRUE(combo->isOpen());
    const auto [scrolledX, scrolledY] = centreOf(scrolled);
    motion(scrolledX, scrolledY);
    frames(20);
    ASSERT_NE(hoverForHint(part("galleryHintRight")), nullptr);
    EXPECT_EQ(attached->fadeState(), UIScrollBar::FadeOutPending);
    EXPECT_TRUE(combo->isOpen()) << "moves close it not";
    // The open list sits on its overlay's panel: beside the items the backing shows, not the view.
    const RectF overlayRect = rectOf(combo->list()->parent());
    const RectF listRect = rectOf(combo->list());
    const renderer::Image open = capturePng("combo.png");
    EXPECT_TRUE(isPanelColour(open, overlayRect.left + 3, (listRect.top + listRect.bottom) / 2));

    // The other three edges' hints join the right one in the frame, shown as their tooltips show them.
    const struct {
        const char* target;
        int side;
    } others[] = {{"galleryHintTop", 2}, {"galleryHintBottom", 7}, {"galleryHintLeft", 4}};
    for (const auto& other : others) {
        UIElement* target = part(other.target);
        EXPECT_NE(showTextHintForElement(UString::fromUtf8(target->getAttribute("tooltipText")), target,
                                         other.side, 3'600'000'000'000, "hint_frame", 0),
                  0u);
    }
    frames(2);

    // The camera's pattern moves on its own thread: for the capture it stops and shows its first frame.
    source->stop();
    constexpr std::uint32_t kPatternWidth = 160, kPatternHeight = 120;
    std::vector<std::uint8_t> pattern(std::size_t{kPatternWidth} * kPatternHeight * 4);
    media::TestPatternCapture::render(pattern.data(), kPatternWidth, kPatternHeight, 0);
    camera->deliverFrame(pattern.data(), kPatternWidth, kPatternHeight);
    frames(2);

    EXPECT_TRUE(matchesReference("gallery.png", kPixelShareTolerance));
    hideAllHints(true);
    if (!zbarimgInstalled()) {
        GTEST_SKIP() << "zbarimg is missing (Debian zbar-tools): the QR code is not read back";
    }
    EXPECT_EQ(readQrCode((m_home.path() / "gallery.png").string()), GalleryScreen::qrText);
}

TEST_F(GalleryProgramTest, TheScreenSwitchOpensTheGalleryInPlaceOfTheFirstScreen) {
    auto application = runProgram("gallery");
    EXPECT_EQ(application->firstScreen(), nullptr);
    ASSERT_NE(application->galleryScreen(), nullptr);
    EXPECT_EQ(UIViewManager::instance().currentView(), application->galleryScreen());
    frames(2);
    EXPECT_EQ(application->galleryScreen()->listBox()->items(), &application->galleryScreen()->instruments());
    application.reset();
}

// A translations table that another program downloaded into the temporary folder stays out of the program
// tests: the captions come from the packed table.
TEST_F(GalleryProgramTest, ATranslationsTableLeftInTheTemporaryFolderLeavesTheCaptionsAlone) {
    test::ScopedEnvironment environment;
    environment.set("TMPDIR", (m_home.path() / "tmp").string());
    std::filesystem::create_directories(platform::Folders::tempFolder());
    std::ofstream(platform::Folders::tempFolder() + MVLocalization::cacheFileName("en"))
        << R"({"isSuccessful": true, "result": {"version": "left", "en": {"desktop.amount": "Left behind"}}})";
    auto application = runProgram("gallery");
    ASSERT_NE(application->galleryScreen(), nullptr);
    frames(2);
    auto* picker = dynamic_cast<UISelectorPicker<int>*>(
        application->galleryScreen()->element().findChild("galleryPickerInt"));
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->bLabel, nullptr);
    EXPECT_EQ(picker->bLabel->text(), "Amount");
    application.reset();
}

} // namespace
} // namespace F2
