#include "engine/ui/forms/UISelectorFromSet.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/forms/UISelectorPicker.h"
#include "engine/ui/forms/testing/FormsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2::test {
namespace {

// Counts the refreshes the update asks for.
template <class T> class CountingSelector : public UISelectorFromSet<T> {
public:
    void refreshContent() override { ++refreshes; }
    int refreshes = 0;
};

class UISelectorFromSetTest : public FormsFixture {};

// What markup writes and reads back through the pickers' "items", "selectedItems" and "value".
TEST_F(UISelectorFromSetTest, ListsAndValuesRoundTripThroughMarkupText) {
    struct Case {
        const char* markup;
        const char* items;
        const char* value;
    };
    const Case cases[] = {
        {R"m(picker_int() items="7"; items="1|2|3"; value="12abc"; {})m", "7|1|2|3", "12"},
        {R"m(picker_int() items=""; value="abc"; {})m", "0", "0"},
        {R"m(picker_string() items="a||b"; value="b"; {})m", "a||b", "b"},
        {R"m(picker_MVLineWidth() items="1|2.5|0.1"; value="2.5"; {})m", "1|2.5|0.1", "2.5"},
        {R"m(picker_Color() items="#ff0000|nothing|rgb(0,0,255)"; value="zz"; {})m",
         "#FF0000FF|#FFFFFFFF|#0000FFFF", "#FFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        auto* picker = buildAs<UIControl>(c.markup);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->getAttribute("items"), c.items);
        EXPECT_EQ(picker->getAttribute("value"), c.value);
        EXPECT_EQ(picker->getAttribute("selectedItems"), "");
        // Names the picker does not hold reach the control's and the element's tables.
        EXPECT_TRUE(picker->setAttribute("template", "select_text"));
        EXPECT_EQ(picker->getAttribute("template"), "select_text");
        EXPECT_TRUE(picker->setAttribute("isVisible", "false"));
        EXPECT_FALSE(picker->isVisible());
        EXPECT_FALSE(picker->setAttribute("noSuchAttribute", "1"));
    }
}

TEST_F(UISelectorFromSetTest, FlagsReadAsMarkupBooleans) {
    auto* picker =
        buildAs<UISelectorPicker<std::string>>(R"m(picker_string() isReadonly=yes; isMultiSelect="!0"; {})m");
    EXPECT_FALSE(picker->isReadonly);
    EXPECT_TRUE(picker->isMultiSelect);
    EXPECT_EQ(picker->getAttribute("isMultiSelect"), "true");
    EXPECT_EQ(picker->getAttribute("isLocalized"), "true");
    picker->setAttribute("selectedItems", "x|y");
    EXPECT_TRUE(picker->refreshRequested);
    EXPECT_EQ(picker->getAttribute("selectedItems"), "x|y");
}

// An item that holds the separator would split into two when read back: writing it logs an error and
// leaves it out.
TEST_F(UISelectorFromSetTest, WritingAnItemWithTheSeparatorLogsAnError) {
    UISelectorPicker<std::string> picker;
    picker.items = {"left", "a|b", "right"};
    picker.selectedItems = {"a|b"};
    LogCapture log;
    EXPECT_EQ(picker.getAttribute("items"), "left|right");
    EXPECT_EQ(picker.getAttribute("selectedItems"), "");
    EXPECT_TRUE(log.hasError("'a|b'"));
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(UISelectorFromSetTest, ChoosingUpdatesValueAndMultiSelection) {
    CountingSelector<int> selector;
    selector.items = {5, 6, 6};
    selector.selectItem(1);
    EXPECT_EQ(selector.value, 6);
    EXPECT_EQ(selector.selectedIndex, 1);
    EXPECT_FALSE(selector.refreshRequested);
    selector.selectItem(3); // past the end
    EXPECT_EQ(selector.selectedIndex, 1);

    selector.isMultiSelect = true;
    selector.selectedItems = {6, 6};
    selector.selectItem(2);
    EXPECT_EQ(selector.selectedItems, (std::vector<int>{6}));
    selector.selectItem(0);
    selector.selectItem(0);
    EXPECT_EQ(selector.selectedItems, (std::vector<int>{6}));
    EXPECT_TRUE(selector.refreshRequested);
}

// The update refreshes once for any number of changes between two updates, not at all for a change and
// back, once for a refresh request, every time for NaN, and not while hidden.
TEST_F(UISelectorFromSetTest, UpdateRefreshesOncePerChange) {
    auto* ints = new CountingSelector<int>();
    auto* floats = new CountingSelector<float>();
    root->appendChild(ints);
    root->appendChild(floats);
    frame(0);
    ints->value = 3;
    ints->value = 4;
    frame(0);
    EXPECT_EQ(ints->refreshes, 1);
    ints->value = 5;
    ints->value = 4;
    frame(0);
    EXPECT_EQ(ints->refreshes, 1);
    ints->refreshRequested = true;
    frame(0);
    frame(0);
    EXPECT_EQ(ints->refreshes, 2);
    ints->hide();
    ints->value = 9;
    frame(0);
    EXPECT_EQ(ints->refreshes, 2);
    ints->show();
    frame(0);
    EXPECT_EQ(ints->refreshes, 3);

    floats->value = NAN;
    frame(0);
    frame(0);
    EXPECT_EQ(floats->refreshes, 2);
}

} // namespace
} // namespace F2::test
