#include "engine/ui/traderoom/LineShapeComboBoxes.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/itemviews/ViewFrame.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/traderoom/ComboWidgetTags.h"
#include "engine/ui/traderoom/ShapeItem.h"
#include "engine/ui/traderoom/testing/ComboFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

class LineShapeComboBoxesTest : public test::ComboFixture {
protected:
    ViewComboBox* makeCombo() {
        auto* combo = new ViewComboBox();
        combo->setPosition(20.0f, 20.0f);
        combo->setSize(100.0f, 32.0f);
        combo->setListAnimation(false);
        root->appendChild(combo);
        return combo;
    }
    static std::vector<float> values(ViewComboBox* combo) {
        std::vector<float> out;
        for (const ModelValue& value : combo->valuesForRole("display"))
            out.push_back(value.toFloat());
        return out;
    }
};

// Three widths, the first current; a width within float rounding selects its row, another changes nothing.
TEST_F(LineShapeComboBoxesTest, TheLineWidthsAreOneTwoAndThreeAndSelectByValue) {
    ViewComboBox* combo = makeCombo();
    setupLineWidthComboBox(*combo);
    EXPECT_EQ(values(combo), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(combo->currentRow(), 0);
    selectLineWidth(*combo, 2.0000001f);
    EXPECT_EQ(combo->currentRow(), 1);
    selectLineWidth(*combo, 2.5f);
    EXPECT_EQ(combo->currentRow(), 1);
    selectLineWidth(*combo, 3.0f);
    EXPECT_EQ(combo->currentRow(), 2);
}

TEST_F(LineShapeComboBoxesTest, TheShapeKindsAreZeroToElevenAndSelectByKind) {
    ViewComboBox* combo = makeCombo();
    setupShapeStyleComboBox(*combo);
    EXPECT_EQ(combo->valuesForRole("display").size(), 12u);
    selectShapeStyle(*combo, 11);
    EXPECT_EQ(combo->currentRow(), 11);
    selectShapeStyle(*combo, 12);
    EXPECT_EQ(combo->currentRow(), 11);
    frame();
    UIElement* header = combo->header()->shownElement();
    ASSERT_NE(header, nullptr);
    auto* shown = dynamic_cast<ShapeItem*>(header->findChild("bCurrentValue"));
    ASSERT_NE(shown, nullptr) << "the header shows the shape";
    EXPECT_EQ(shown->shapeKind(), 11);
}

// Asking for a value on a combo box without rows logs and selects nothing.
TEST_F(LineShapeComboBoxesTest, SelectingOnAnEmptyComboBoxLogsTheError) {
    ViewComboBox* combo = makeCombo();
    test::LogCapture log;
    selectShapeStyle(*combo, 3);
    selectLineWidth(*combo, 1.0f);
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Shapes model is empty!", "Lines model is empty!"}));
    EXPECT_EQ(combo->currentRow(), -1);
}

// In the open list the current width's row shows its selected panel with a bar as high as the width; the
// others show their default panel; the header's bar follows the current width.
TEST_F(LineShapeComboBoxesTest, TheSelectedRowShowsABarAsHighAsItsWidth) {
    ViewComboBox* combo = makeCombo();
    setupLineWidthComboBox(*combo);
    selectLineWidth(*combo, 3.0f);
    click(combo);
    frame();
    ASSERT_TRUE(combo->isOpen());
    ViewItemsList* list = combo->listView();
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < 3; ++row) {
        UIElement* element = list->elementOfRow(row);
        ASSERT_NE(element, nullptr) << row;
        EXPECT_EQ(element->getWidth(), 86.0f);
        EXPECT_EQ(element->getHeight(), 40.0f);
        UIElement* selected = element->findChild("pSelected");
        UIElement* normal = element->findChild("pDefault");
        ASSERT_NE(selected, nullptr);
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(selected->isVisible(), row == 2) << row;
        EXPECT_EQ(normal->isVisible(), row != 2) << row;
        UIElement* bar = element->findChild(row == 2 ? "bCurrentValueSelected" : "bCurrentValueDefault");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getHeight(), float(row + 1)) << row;
    }
    UIElement* header = combo->header()->shownElement();
    ASSERT_NE(header, nullptr);
    UIElement* headerBar = header->findChild("bCurrentValue");
    ASSERT_NE(headerBar, nullptr);
    EXPECT_EQ(headerBar->getHeight(), 3.0f);
}

// A shape item of 40 x 16 draws its shape (a square here) in the 16 x 16 square at its top-left corner, in
// its own colour; kinds outside the table draw nothing.
class ShapeItemDrawTest : public test::DeviceFixture {};

TEST_F(ShapeItemDrawTest, AShapeIsDrawnInTheSquareOfTheSmallerSide) {
    registerComboWidgets();
    auto* shape = new ShapeItem();
    shape->setPosition(100.0f, 100.0f);
    shape->setSize(40.0f, 16.0f);
    shape->setColor(255, 0, 0, 255);
    shape->setShapeKind(1);
    root->appendChild(shape);
    const renderer::api::PixelData square = drawn();
    const auto red = renderer::canvastest::GlCanvasFixture::rgba(0xFF0000FFu);
    const auto black = renderer::canvastest::GlCanvasFixture::rgba(0xFF000000u);
    EXPECT_EQ(renderer::canvastest::GlCanvasFixture::pixel(square, 108, 108), red) << "the square's middle";
    EXPECT_EQ(renderer::canvastest::GlCanvasFixture::pixel(square, 100, 100), black) << "the square's margin";
    EXPECT_EQ(renderer::canvastest::GlCanvasFixture::pixel(square, 124, 108), black) << "right of the square";
    shape->setShapeKind(12);
    const renderer::api::PixelData none = drawn();
    EXPECT_EQ(renderer::canvastest::GlCanvasFixture::pixel(none, 108, 108), black);
}

} // namespace
} // namespace F2
