#include "engine/ui/traderoom/ColorPicker.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/ResourceManager.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/traderoom/testing/ComboFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace F2 {
namespace {

// The program's pack and a bus of the test's own, as the application core offers them.
class BusContext final : public AppContext {
public:
    MVMessageQueueImpl bus;

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return &bus; }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
};

// What the popup was asked for.
struct PopupRequest {
    Color color;
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    std::function<void(Color)> callback;
    bool flag = false;
    std::optional<UIElement*> context;
};

class ColorPickerTest : public test::ComboFixture {
protected:
    void SetUp() override {
        ComboFixture::SetUp();
        AppContext::setCurrent(&m_context);
        m_full = m_context.bus.subscribe<CommandShowColorPickerPopup>(
            [this](Color color, float x, float y, float height, const std::function<void(Color)>& callback,
                   bool flag) {
                requests.push_back({color, x, y, height, callback, flag, std::nullopt});
            });
        m_simple = m_context.bus.subscribe<CommandShowSimpleColorPickerPopup>(
            [this](Color color, float x, float y, float height, const std::function<void(Color)>& callback,
                   bool flag, UIElement* context) {
                requests.push_back({color, x, y, height, callback, flag, context});
            });
    }
    void TearDown() override {
        AppContext::setCurrent(&test::programPack());
        ComboFixture::TearDown();
    }
    ColorPicker* makePicker(const char* markup = "colorpicker(picker) x=30; y=40; w=40; h=28; {}") {
        auto* picker = buildAs<ColorPicker>(markup);
        if (picker)
            colors = picker->colorChanged.connect([this](Color c) { emitted.push_back(c); });
        frame();
        return picker;
    }

    std::vector<PopupRequest> requests;
    std::vector<Color> emitted;
    std::shared_ptr<void> colors;

private:
    BusContext m_context;
    std::shared_ptr<void> m_full;
    std::shared_ptr<void> m_simple;
};

constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kRed{255, 0, 0, 128};

// "value" reads as #RRGGBBAA; an empty text changes nothing and tells nobody.
TEST_F(ColorPickerTest, TheValueAttributeReadsBackAsHexRgba) {
    ColorPicker* picker = makePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getAttribute("value"), "#00FF00FF");
    EXPECT_TRUE(picker->setAttribute("value", ""));
    EXPECT_EQ(picker->color(), kGreen);
    EXPECT_TRUE(emitted.empty());
    EXPECT_TRUE(picker->setAttribute("value", "#FF000080"));
    EXPECT_EQ(picker->getAttribute("value"), "#FF000080");
    EXPECT_EQ(emitted, (std::vector<Color>{kRed}));
    ASSERT_NE(picker->colorValue(), nullptr);
    EXPECT_EQ(static_cast<UIElement*>(picker->colorValue())->getColor(), kRed);
}

// A press on the button asks for the full popup at the button with the control's height; the popup's answer
// becomes the colour, shown on the swatch and told, and then onColorPicked runs.
TEST_F(ColorPickerTest, APressAsksForThePopupAndItsAnswerBecomesTheColour) {
    ColorPicker* picker = makePicker();
    ASSERT_NE(picker, nullptr);
    std::vector<Color> seenWhenPicked;
    picker->onColorPicked = [&] { seenWhenPicked.push_back(picker->color()); };
    click(picker->colorButton());
    ASSERT_EQ(requests.size(), 1u);
    const PopupRequest& request = requests.front();
    EXPECT_EQ(request.color, kGreen);
    EXPECT_EQ(request.x, picker->colorButton()->getGlobalX());
    EXPECT_EQ(request.y, picker->colorButton()->getGlobalY());
    EXPECT_EQ(request.height, 28.0f);
    EXPECT_TRUE(request.flag);
    EXPECT_FALSE(request.context.has_value());
    request.callback(kRed);
    EXPECT_EQ(picker->color(), kRed);
    EXPECT_EQ(static_cast<UIElement*>(picker->colorValue())->getColor(), kRed);
    EXPECT_EQ(emitted, (std::vector<Color>{kRed}));
    EXPECT_EQ(seenWhenPicked, (std::vector<Color>{kRed}));
}

// The simple popup gets the flag and the context element as set.
TEST_F(ColorPickerTest, TheSimplePopupCarriesTheFlagAndTheContext) {
    ColorPicker* picker = makePicker();
    ASSERT_NE(picker, nullptr);
    picker->setUseFullPopup(false);
    picker->setPopupFlag(false);
    picker->setPopupContext(root);
    click(picker->colorButton());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests.front().flag);
    EXPECT_EQ(requests.front().context, std::optional<UIElement*>(root));
}

// The popup may answer after the control is gone: the answer then reaches nothing.
TEST_F(ColorPickerTest, AnAnswerAfterTheControlWentTouchesNothing) {
    ColorPicker* picker = makePicker();
    ASSERT_NE(picker, nullptr);
    int picked = 0;
    picker->onColorPicked = [&] { ++picked; };
    click(picker->colorButton());
    ASSERT_EQ(requests.size(), 1u);
    colors.reset();
    picker->removeFromParent();
    delete picker;
    UIElement::deletePending();
    requests.front().callback(kRed);
    EXPECT_EQ(picked, 0);
}

// The toolbar's template holds the same parts.
TEST_F(ColorPickerTest, TheToolbarTemplateHoldsTheSameParts) {
    ColorPicker* picker =
        makePicker("colorpicker(picker) template=btncolorpicker_toolbar; value=#FF000080; {}");
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->colorButton(), nullptr);
    ASSERT_NE(picker->colorValue(), nullptr);
    EXPECT_EQ(static_cast<UIElement*>(picker->colorValue())->getColor(), kRed);
}

// Without its template the control has no parts: nothing to press.
TEST_F(ColorPickerTest, WithoutItsTemplateTheControlHasNoButton) {
    ColorPicker* picker = makePicker("colorpicker(picker) template=no_such_template; w=40; h=28; {}");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->colorButton(), nullptr);
    EXPECT_EQ(picker->childCount(), 0u);
    picker->setColor(kRed);
    EXPECT_EQ(emitted, (std::vector<Color>{kRed}));
}

} // namespace
} // namespace F2
