#include "engine/ui/forms/UISelectorPicker.h"

#include "engine/ui/controls/UIButton.h"
#include "engine/ui/forms/testing/FormsFixture.h"
#include "engine/ui/forms/testing/PickerTemplates.h"

#include <gtest/gtest.h>

namespace F2::test {
namespace {

class UISelectorPickerTest : public FormsFixture {
protected:
    template <class T> UISelectorPicker<T>* build(const std::string& markup) {
        auto* picker = buildAs<UISelectorPicker<T>>(markup);
        frame(0);
        return picker;
    }
    // The item element of an index (bItem of the item template).
    template <class T> UIElement* item(UISelectorPicker<T>* picker, std::size_t index) {
        std::vector<UIElement*> items;
        for (const ElementRef& ref : picker->itemElements()) {
            if (UIElement* element = ref.get(); element && !element->dead())
                items.push_back(element);
        }
        EXPECT_LT(index, items.size());
        return index < items.size() ? items[index] : nullptr;
    }
    // Scrolls the items container so that the element is in view, then clicks it.
    void clickVisible(UIElement* container, UIElement* element) {
        const float top = element->getY();
        if (container->scrollsVertically())
            container->setScrollOffset(0, -std::max(0.0f, top));
        frame(0);
        click(element);
    }
    std::vector<std::string> log;
};

// A string picker of 200 items: the expand part opens the scrolled list, a clicked item is chosen at the
// next frame, the list closes and the next update rebuilds the items with the chosen one selected.
TEST_F(UISelectorPickerTest, StringPickerOpensPicksAndCloses) {
    std::string items;
    for (int i = 0; i < 200; ++i)
        items += (i ? "|" : "") + std::string("choice") + std::to_string(i);
    auto* picker =
        build<std::string>("picker_string(p) template=select_text; x=50; y=50; w=300; isLocalized=false; "
                           "label=caption; value=choice3; items=\"" +
                           items + "\"; {}");
    ASSERT_NE(picker->bExpand, nullptr);
    ASSERT_NE(picker->pItems, nullptr);
    EXPECT_EQ(picker->itemElements().size(), 200u);
    EXPECT_EQ(picker->selectedIndex, 3);
    EXPECT_EQ(picker->bCurrentValue->text(), "choice3");
    EXPECT_EQ(picker->bLabel->textLocKey(), "caption");
    picker->onItemSelected = [&](auto*) { log.push_back("selected"); };
    picker->onValueChanged = [&](auto* p) { log.push_back("value " + p->value); };
    picker->onToggle = [&](auto*) { log.push_back("toggle"); };

    click(picker->bExpand);
    EXPECT_TRUE(picker->isOpen());
    EXPECT_TRUE(picker->pItemsBorder->isVisible());
    EXPECT_TRUE(picker->bExpandIconOpen->isVisible());
    EXPECT_FALSE(picker->bExpandIconClosed->isVisible());
    EXPECT_FALSE(picker->pTopFade->isVisible());
    frame(0);
    EXPECT_TRUE(picker->pBottomFade->isVisible());

    UIElement* chosen = item(picker, 150);
    EXPECT_EQ(picker->findChild("bItemValue") != nullptr, true);
    clickVisible(picker->pItems, chosen);
    EXPECT_TRUE(picker->pTopFade->isVisible());
    EXPECT_EQ(picker->value, "choice3"); // carried out at the next frame
    frame(0);
    EXPECT_EQ(picker->value, "choice150");
    EXPECT_EQ(picker->selectedIndex, 150);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_FALSE(picker->bExpandIconOpen->isVisible());
    frame(0);
    EXPECT_EQ(picker->bCurrentValue->text(), "choice150");
    EXPECT_EQ(log, (std::vector<std::string>{"toggle", "selected", "value choice150"}));
    // The chosen item is built from the "_selected" template now.
    EXPECT_TRUE(item(picker, 150)->className().str() == "picker_item_selected");
    EXPECT_FALSE(item(picker, 3)->className().str() == "picker_item_selected");
}

// A press outside while the picker has the focus closes its list at the next update; presses on the list or
// the expand part do not.
TEST_F(UISelectorPickerTest, OutsidePressCloses) {
    auto* picker =
        build<int>("picker_int() template=select_text; x=50; y=50; w=200; items=\"1|2|3\"; value=2; {}");
    click(picker->bExpand);
    frame(0);
    click(picker->bCurrentValue); // inside bExpand: closes by toggling, not by the outside rule
    EXPECT_FALSE(picker->isOpen());
    click(picker->bExpand);
    frame(0);
    const auto rect = item(picker, 0)->getGlobalRect(false);
    press(rect.left + 2, rect.top + 2);
    frame(0);
    EXPECT_TRUE(picker->isOpen());
    release(rect.left + 2, rect.top + 2);
    clickAt(700, 550);
    frame(0);
    EXPECT_FALSE(picker->isOpen());
}

TEST_F(UISelectorPickerTest, ReadonlyPickerOpensButRefusesChoices) {
    auto* picker = build<int>("picker_int() template=select_text; x=50; y=50; w=200; isReadonly=true; "
                              "items=\"1|2|3\"; value=1; {}");
    click(picker->bExpand);
    frame(0);
    click(item(picker, 2));
    frame(0);
    frame(0);
    EXPECT_EQ(picker->value, 1);
    EXPECT_TRUE(picker->isOpen());
}

// The line-width picker shows widths as heights, the colour picker as colours; a picker destroyed before
// its choice is carried out drops it.
TEST_F(UISelectorPickerTest, WidthsAndColoursAreShownAsHeightsAndColours) {
    auto* widths = build<float>(
        "picker_MVLineWidth() template=select_linewidth; x=50; y=50; items=\"1|2|3\"; value=2; {}");
    EXPECT_FLOAT_EQ(widths->bCurrentValue->height(), 2.0f);
    std::vector<float> heights;
    for (const ElementRef& ref : widths->itemElements())
        heights.push_back(ref.get()->findChild("bItemValue")->height());
    EXPECT_EQ(heights, (std::vector<float>{1, 2, 3}));

    auto* colours = build<Color>("picker_Color() template=select_color; x=300; y=50; "
                                 "items=\"#ff0000|#00ff00\"; value=\"#00ff00\"; {}");
    EXPECT_EQ(colours->bCurrentValue->getColor(), (Color{0, 255, 0, 255}));
    click(colours->bExpand);
    frame(0);
    click(item(colours, 0));
    colours->deleteLater();
    frame(0);
    frame(0);
}

// An always-open list: without bExpand the items are never closed by a choice.
TEST_F(UISelectorPickerTest, ListWithoutExpandPartStaysAsItIs) {
    auto* picker = build<std::string>("picker_string() template=minilist_hor; x=50; y=50; isLocalized=false; "
                                      "items=\"a|b|c\"; value=a; {}");
    EXPECT_EQ(picker->bExpand, nullptr);
    click(item(picker, 2));
    frame(0);
    frame(0);
    EXPECT_EQ(picker->value, "c");
    EXPECT_TRUE(picker->pItems->isVisible());
}

// Multi-select: each choice adds or removes the value and rebuilds the items.
TEST_F(UISelectorPickerTest, MultiSelectTogglesChosenItems) {
    auto* picker = build<std::string>("picker_string() template=minilist_hor; x=50; y=50; isLocalized=false; "
                                      "isMultiSelect=true; items=\"a|b|c\"; selectedItems=\"c\"; {}");
    click(item(picker, 0));
    frame(0);
    frame(0);
    click(item(picker, 2));
    frame(0);
    frame(0);
    EXPECT_EQ(picker->getAttribute("selectedItems"), "a");
    EXPECT_TRUE(item(picker, 0)->className().str() == "picker_item_selected");
    EXPECT_FALSE(item(picker, 2)->className().str() == "picker_item_selected");
}

// A list that would reach the bottom of the screen opens above its header; opening again starts from the
// template's place.
TEST_F(UISelectorPickerTest, OpensAboveNearTheBottomOfTheScreen) {
    auto* picker =
        build<int>("picker_int() template=select_text; x=50; y=500; w=200; items=\"1|2|3\"; value=1; {}");
    EXPECT_FLOAT_EQ(picker->itemsTop, 34.0f);
    click(picker->bExpand);
    EXPECT_FLOAT_EQ(picker->pItemsBorder->y(), 0.0f - 204.0f);
    click(picker->bExpand);
    picker->setY(100);
    frame(0);
    click(picker->bExpand);
    EXPECT_FLOAT_EQ(picker->pItemsBorder->y(), 34.0f);
}

// Without a container part the picker holds the items itself; a refresh replaces them and keeps the
// other parts, and toggling would hide the picker.
TEST_F(UISelectorPickerTest, TemplateWithoutContainerHoldsItemsItself) {
    auto* picker =
        build<std::string>("picker_string() template=minilist_alone; x=50; y=50; w=100; h=auto; "
                           "contentalign=stack|vertical; isLocalized=false; items=\"a|b\"; value=a; {}");
    EXPECT_EQ(picker->pItems, picker);
    ASSERT_NE(picker->bLabel, nullptr);
    EXPECT_EQ(picker->childCount(), 3u);
    click(item(picker, 1));
    frame(0);
    frame(0);
    EXPECT_EQ(picker->value, "b");
    frame(0);
    EXPECT_EQ(picker->childCount(), 3u);
    EXPECT_FALSE(picker->bLabel->dead());
    EXPECT_EQ(item(picker, 1)->className().str(), "picker_item_selected");
    picker->toggle();
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(UISelectorPickerTest, CloneActsOnItself) {
    auto* picker =
        build<int>("picker_int() template=select_text; x=50; y=50; w=200; items=\"4|5\"; value=4; {}");
    auto* copy = dynamic_cast<UISelectorPicker<int>*>(picker->clone());
    ASSERT_NE(copy, nullptr);
    copy->setX(400);
    root->appendChild(copy);
    frame(0);
    EXPECT_EQ(copy->items, (std::vector<int>{4, 5}));
    click(copy->bExpand);
    EXPECT_TRUE(copy->isOpen());
    EXPECT_FALSE(picker->isOpen());
    frame(0);
    click(item(copy, 1));
    frame(0);
    EXPECT_EQ(copy->value, 5);
    EXPECT_EQ(picker->value, 4);
}

// A picker of every template of the pack, through markup: a drop-down one opens and shows its items below
// its header, an always-open one shows them at once; a clicked item becomes the value and is rebuilt from the
// "_selected" template.
TEST_F(UISelectorPickerTest, EveryPackTemplateOpensShowsItsItemsAndSelects) {
    for (const PickerTemplateCase& c : kPickerTemplates) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(UIBuilder::instance()->hasTemplate(c.name));
        EXPECT_TRUE(UIBuilder::instance()->hasTemplate(std::string(c.name) + "_item"));
        EXPECT_TRUE(UIBuilder::instance()->hasTemplate(std::string(c.name) + "_selected"));
        auto* picker = buildAs<UIControl>(pickerMarkup(c, "x=50; y=50; w=220;"));
        ASSERT_NE(picker, nullptr);
        frame(0);
        UIElement* expand = picker->findChild("bExpand");
        const bool dropDown = expand != nullptr;
        if (dropDown) {
            ASSERT_NE(picker->findChild("bCurrentValue"), nullptr);
            EXPECT_FALSE(picker->findChild("pItems")->isVisible()) << "closed at first";
            click(expand);
            frame(0);
        }
        UIElement* container = picker->findChild("pItems");
        if (!container)
            container = picker;
        ASSERT_TRUE(container->isVisible());
        const auto header = dropDown ? expand->getGlobalRect(false) : picker->getGlobalRect(false);
        const std::vector<UIElement*> shown = pickerItems(picker);
        ASSERT_EQ(shown.size(), 3u);
        for (UIElement* item : shown) {
            const auto rect = item->getGlobalRect(false);
            EXPECT_TRUE(item->isVisible());
            EXPECT_GT(rect.right - rect.left, 4.0f);
            EXPECT_GT(rect.bottom - rect.top, 4.0f);
            if (dropDown)
                EXPECT_GE(rect.top, header.bottom) << "the list opens below the header";
        }
        EXPECT_EQ(shown[0]->className().str(), "picker_item_selected") << "the first item is the value";
        click(shown[2]);
        frame(0);
        frame(0);
        EXPECT_EQ(picker->getAttribute("value"), c.chosen);
        EXPECT_EQ(container->isVisible(), !dropDown) << "a choice closes a drop-down list only";
        const std::vector<UIElement*> rebuilt = pickerItems(picker);
        ASSERT_EQ(rebuilt.size(), 3u);
        EXPECT_EQ(rebuilt[2]->className().str(), "picker_item_selected");
        EXPECT_EQ(rebuilt[0]->className().str(), "picker_item");
        picker->deleteLater();
        frame(0);
    }
}

} // namespace
} // namespace F2::test
