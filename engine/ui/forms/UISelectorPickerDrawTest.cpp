#include "engine/ui/forms/UISelectorPicker.h"
#include "engine/ui/forms/testing/FormsDeviceFixture.h"
#include "engine/ui/forms/testing/PickerTemplates.h"
#include "engine/ui/themes/ThemeManager.h"

#include <gtest/gtest.h>

namespace F2::test {
namespace {

using renderer::canvastest::GlCanvasFixture;

class UISelectorPickerDrawTest : public FormsDeviceFixture {};

bool drawnOn(const renderer::api::PixelData& pixels, int x, int y) {
    return GlCanvasFixture::pixel(pixels, x, y) != GlCanvasFixture::rgba(0xFF000000u);
}

// Each template of the pack draws its header and, open, its items, the chosen one on its highlight.
TEST_F(UISelectorPickerDrawTest, EveryPackTemplateDrawsItsHeaderAndItems) {
    for (const PickerTemplateCase& c : kPickerTemplates) {
        SCOPED_TRACE(c.name);
        UIBuilder::instance()->parser().buildFromText(root, pickerMarkup(c, "x=20; y=20; w=220;"));
        auto* picker = dynamic_cast<UIControl*>(root->lastChild());
        ASSERT_NE(picker, nullptr);
        ThemeManager::instance()->applyStyle(picker);
        drawn();
        UIElement* expand = picker->findChild("bExpand");
        if (expand) {
            const auto header = expand->getGlobalRect(false);
            EXPECT_TRUE(drawnOn(drawn(), int(header.left) + 2, int(header.top) + 2)) << "the header";
            expand->events().click.invoke(expand);
        }
        const renderer::api::PixelData pixels = drawn();
        const std::vector<UIElement*> items = pickerItems(picker);
        ASSERT_EQ(items.size(), 3u);
        const auto chosen = items[0]->getGlobalRect(false);
        const auto other = items[1]->getGlobalRect(false);
        // Beside the value, at the item's left edge: the highlight of the chosen item, not of the others.
        const int y = int(chosen.bottom) - 2;
        EXPECT_NE(GlCanvasFixture::pixel(pixels, int(chosen.left) + 1, y),
                  GlCanvasFixture::pixel(pixels, int(other.left) + 1, int(other.bottom) - 2))
            << "the chosen item stands out";
        if (std::string(c.tag) == "picker_Color") {
            const auto swatch = items[1]->findChild("bItemValue")->getGlobalRect(false);
            EXPECT_EQ(GlCanvasFixture::pixel(pixels, int(swatch.left + swatch.right) / 2,
                                             int(swatch.top + swatch.bottom) / 2),
                      GlCanvasFixture::rgba(0xFF00FF00u))
                << "a colour is shown in its colour";
        }
        picker->deleteLater();
        drawn();
    }
}

} // namespace
} // namespace F2::test
