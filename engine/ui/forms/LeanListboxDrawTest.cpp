#include "engine/ui/forms/LeanListbox.h"
#include "engine/ui/forms/testing/FormsDeviceFixture.h"
#include "engine/ui/forms/testing/RowFactory.h"
#include "engine/ui/themes/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace F2::test {
namespace {

using renderer::canvastest::GlCanvasFixture;

class LeanListboxDrawTest : public FormsDeviceFixture {
protected:
    void SetUp() override {
        FormsDeviceFixture::SetUp();
        if (IsSkipped())
            return;
        for (int i = 0; i < kRows; ++i) {
            store.push_back(std::make_unique<Dfc::ModelBase>());
            items.append(store.back().get());
        }
    }
    New::LeanListbox* buildList() {
        UIBuilder::instance()->parser().buildFromText(root, "listbox(list) x=50; y=50; w=200; h=200; {}");
        auto* list = dynamic_cast<New::LeanListbox*>(root->findChild("list"));
        if (list) {
            list->setItemFactory(&factory);
            list->setItems(&items);
        }
        return list;
    }

    static constexpr int kRows = 40;
    std::vector<std::unique_ptr<Dfc::ModelBase>> store;
    Dfc::ModelVector items;
    RowFactory factory{{Color{255, 0, 0, 255}}};
};

// The colour of a red row under the list's fade at `v` (0 at the fade's clear end, 1 at its solid end, in
// units of the drawn image's height): the panel colour over the row with the image's alpha, which runs
// linearly over the image's 100 rows and is sampled between texel centres.
renderer::canvastest::Rgba fadedRed(double v) {
    const double row = std::clamp(v * 100.0 - 0.5, 0.0, 99.0);
    const double a = row / 99.0;
    const Color panel = ThemeManager::instance()->currentTheme->panelColor;
    auto mix = [a](double under, double over) {
        return static_cast<int>(std::lround(under * (1 - a) + over * a));
    };
    return {mix(255, panel.r), mix(0, panel.g), mix(0, panel.b), 255};
}

void expectNear(const renderer::canvastest::Rgba& got, const renderer::canvastest::Rgba& want,
                const char* where) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], want[c], 6) << where << " channel " << c;
}

// Scrolled to the middle both edges fade into the panel colour; at either end only the other edge does.
TEST_F(LeanListboxDrawTest, ClippedEdgesFadeIntoThePanel) {
    New::LeanListbox* list = buildList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(imageLoaded("bg_bottom_fade"));
    const float content = kRows * RowFactory::kRowHeight;
    struct Case {
        float offset;
        bool top;
        bool bottom;
        const char* name;
    };
    const Case cases[] = {{0.0f, false, true, "at the top"},
                          {-300.0f, true, true, "in the middle"},
                          {200.0f - content, true, false, "at the bottom"}};
    const auto red = GlCanvasFixture::rgba(0xFF0000FFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setScrollOffset(0.0f, c.offset);
        drawn();
        const renderer::api::PixelData pixels = drawn();
        // The top fade is the image mirrored over 20 rows; the bottom one runs from 20 above the bottom edge
        // to 1 below it.
        const auto top = GlCanvasFixture::pixel(pixels, 150, 50 + 1);
        const auto bottom = GlCanvasFixture::pixel(pixels, 150, 50 + 198);
        expectNear(top, c.top ? fadedRed((20.0 - 1.5) / 20.0) : red, "top edge");
        expectNear(bottom, c.bottom ? fadedRed((198.5 - 180.0) / 21.0) : red, "bottom edge");
        EXPECT_EQ(GlCanvasFixture::pixel(pixels, 150, 50 + 100), red) << "the middle is not faded";
    }
}

} // namespace
} // namespace F2::test
