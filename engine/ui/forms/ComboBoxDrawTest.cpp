#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/testing/FormsDeviceFixture.h"
#include "engine/ui/forms/testing/RowFactory.h"
#include "engine/ui/themes/ThemeManager.h"

#include <gtest/gtest.h>

namespace F2::test {
namespace {

using renderer::canvastest::GlCanvasFixture;

class ComboBoxDrawTest : public FormsDeviceFixture {
protected:
    std::vector<std::unique_ptr<Dfc::ModelBase>> store;
    Dfc::ModelVector items;
    RowFactory factory{{Color{255, 0, 0, 255}, Color{0, 255, 0, 255}}};

    // A combo box of `count` items at (50, 50), drawn once closed and then opened; null when markup made
    // none.
    New::ComboBox* openCombo(int count) {
        for (int i = 0; i < count; ++i) {
            store.push_back(std::make_unique<Dfc::ModelBase>());
            items.append(store.back().get());
        }
        UIBuilder::instance()->parser().buildFromText(root, "combobox(combo) x=50; y=50; w=200; h=30; {}");
        auto* combo = dynamic_cast<New::ComboBox*>(root->findChild("combo"));
        if (!combo)
            return nullptr;
        combo->setItemFactory(&factory);
        combo->setItems(&items);
        drawn();
        combo->open();
        return combo;
    }
};

// The open list is drawn over the view below the combo box, clipped to its height; closed, it is gone.
TEST_F(ComboBoxDrawTest, TheOpenListIsDrawnBelowTheComboBox) {
    New::ComboBox* combo = openCombo(40);
    ASSERT_NE(combo, nullptr);
    const renderer::api::PixelData open = drawn();
    const auto red = GlCanvasFixture::rgba(0xFF0000FFu);
    const auto green = GlCanvasFixture::rgba(0xFF00FF00u);
    const auto black = GlCanvasFixture::rgba(0xFF000000u);
    const float listTop = combo->list()->getGlobalRect(false).top;
    EXPECT_EQ(GlCanvasFixture::pixel(open, 150, int(listTop) + 12), red) << "item 0";
    EXPECT_EQ(GlCanvasFixture::pixel(open, 150, int(listTop) + 36), green) << "item 1";
    EXPECT_EQ(GlCanvasFixture::pixel(open, 150, int(listTop) + 175), green)
        << "item 7, above the bottom fade";
    EXPECT_EQ(GlCanvasFixture::pixel(open, 150, int(listTop) + 215), black) << "below the list";
    combo->close();
    const renderer::api::PixelData closed = drawn();
    EXPECT_EQ(GlCanvasFixture::pixel(closed, 150, int(listTop) + 12), black);
}

// The list's overlay is a rounded panel of the theme's panel colour from the pack's "rect" image, framed by
// "btn_hollow": around the items, where the list leaves it free, the backing shows instead of the view.
TEST_F(ComboBoxDrawTest, TheOpenListSitsOnThePanelOfTheTheme) {
    New::ComboBox* combo = openCombo(3);
    ASSERT_NE(combo, nullptr);
    const renderer::api::PixelData open = drawn();
    UIElement* overlay = combo->list()->parent();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->backgroundSprite(), nullptr) << "the pack has the image " << overlay->backgroundName();
    const auto list = combo->list()->getGlobalRect(false);
    const auto box = overlay->getGlobalRect(false);
    ASSERT_GT(list.left - box.left, 3.0f) << "the list leaves a margin of backing";
    const Color panel = ThemeManager::instance()->currentTheme->panelColor;
    const auto backing = GlCanvasFixture::pixel(open, int(box.left + 3), int((list.top + list.bottom) / 2));
    EXPECT_NEAR(backing[0], panel.r, 3);
    EXPECT_NEAR(backing[1], panel.g, 3);
    EXPECT_NEAR(backing[2], panel.b, 3);
}

} // namespace
} // namespace F2::test
