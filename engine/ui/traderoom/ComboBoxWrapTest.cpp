#include "engine/ui/traderoom/ComboBoxWrap.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/forms/DfcView.h"
#include "engine/ui/traderoom/ActiveGroupSelector.h"
#include "engine/ui/traderoom/ComboboxModel.h"
#include "engine/ui/traderoom/testing/ComboFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// An item that shows its text in the header and in its row, and matches items of the same text.
class TextModel final : public ComboboxModel {
public:
    explicit TextModel(std::string text)
        : text(std::move(text)) {}
    bool equals(const Dfc::ModelBase& other) const override {
        auto* same = dynamic_cast<const TextModel*>(&other);
        return same && same->text == text;
    }
    void buildHeader(Dfc::View& view, New::ComboBox&) override { addLabel(view, "header:" + text); }
    void buildItem(Dfc::View& view, New::ComboBox& combo) override {
        addLabel(view, (isSelectedIn(combo) ? "selected:" : "row:") + text);
    }
    std::string text;

private:
    static void addLabel(Dfc::View& view, const std::string& name) {
        auto* label = new UIElement();
        label->setNameString(name);
        label->setSize(80.0f, 20.0f);
        view.setSize(100.0f, 20.0f);
        view.appendChild(label);
    }
};

// A wrap whose items are text models, as the plot-style selector makes its own.
class TextWrap final : public ComboBoxWrap {
public:
    std::shared_ptr<Dfc::ModelBase> makeItem(const std::string& text) override {
        return text.empty() ? nullptr : std::make_shared<TextModel>(text);
    }
};

class ComboBoxWrapTest : public test::ComboFixture {
protected:
    TextWrap* makeWrap(const std::vector<std::string>& texts) {
        auto* wrap = new TextWrap();
        wrap->setSize(120.0f, 30.0f);
        root->appendChild(wrap);
        wrap->setItems(texts);
        frame();
        return wrap;
    }
    static std::vector<float> listSize(ComboBoxWrap* wrap) {
        return {wrap->list()->getWidth(), wrap->list()->getHeight()};
    }
};

// The header and the rows are the models' own views, named for what they are; an empty text makes no item,
// and the first item is selected.
TEST_F(ComboBoxWrapTest, TheModelsFillTheNamedHeaderAndRows) {
    TextWrap* wrap = makeWrap({"a", "", "b"});
    ASSERT_EQ(wrap->items()->size(), 2u);
    EXPECT_EQ(wrap->currentIndex(), 0);
    UIElement* header = wrap->header()->firstChild();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->name().view(), "comboboxHeaderRoot");
    EXPECT_NE(header->findChild("header:a"), nullptr);
    wrap->open();
    frame();
    wrap->list()->realize();
    auto* first = wrap->list()->viewAt(0);
    auto* second = wrap->list()->viewAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name().view(), "comboboxItemRoot");
    EXPECT_NE(first->findChild("selected:a"), nullptr);
    EXPECT_NE(second->findChild("row:b"), nullptr);
}

// An item of another kind gets a plain view: no name, no content.
TEST_F(ComboBoxWrapTest, AnItemOfAnotherKindGetsAnEmptyUnnamedView) {
    TextWrap* wrap = makeWrap({});
    ComboboxItemFactory factory(*wrap);
    Dfc::ModelBase plain;
    const std::unique_ptr<Dfc::View> view = factory.create(&plain, wrap);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model, &plain);
    EXPECT_TRUE(view->name().view().empty());
    EXPECT_EQ(view->childCount(), 0u);
}

// The selection tests drop the indexes past the end of the collection first.
TEST_F(ComboBoxWrapTest, TheSelectionTestsIgnoreIndexesPastTheEnd) {
    TextWrap* wrap = makeWrap({"a", "b"});
    auto* a = static_cast<ComboboxModel*>(wrap->itemModels()[0].get());
    auto* b = static_cast<ComboboxModel*>(wrap->itemModels()[1].get());
    EXPECT_TRUE(a->isAt(0, *wrap));
    EXPECT_FALSE(a->isAt(1, *wrap));
    EXPECT_FALSE(a->isAt(2, *wrap));
    EXPECT_TRUE(a->isSelectedIn(*wrap));
    wrap->setCurrentIndex(1);
    EXPECT_TRUE(b->isSelectedIn(*wrap));
    EXPECT_FALSE(a->isSelectedIn(*wrap));
    // A selection left holding only an index past the end: the collection shrank under it.
    wrap->setItems(std::vector<std::string>{"c"});
    wrap->select(0);
    wrap->setItems(std::vector<std::string>{});
    for (const auto& item : wrap->itemModels())
        EXPECT_FALSE(static_cast<ComboboxModel*>(item.get())->isSelectedIn(*wrap));
    TextModel stray("c");
    EXPECT_FALSE(stray.isSelectedIn(*wrap));
}

// The list is (width, min(most height, items x item height)), whatever changes one of them.
TEST_F(ComboBoxWrapTest, TheListSizeFollowsTheItemsAndTheThreeSizes) {
    const std::vector<std::string> ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    TextWrap* wrap = makeWrap(ten);
    EXPECT_EQ(listSize(wrap), (std::vector<float>{100.0f, 256.0f}));
    wrap->setItems(std::vector<std::string>(ten.begin(), ten.begin() + 5));
    EXPECT_EQ(listSize(wrap), (std::vector<float>{100.0f, 160.0f}));
    EXPECT_TRUE(wrap->setAttribute("content_w", "180"));
    EXPECT_TRUE(wrap->setAttribute("content_item_h", "20"));
    EXPECT_EQ(listSize(wrap), (std::vector<float>{180.0f, 100.0f}));
    EXPECT_TRUE(wrap->setAttribute("content_max_h", "60"));
    EXPECT_EQ(listSize(wrap), (std::vector<float>{180.0f, 60.0f}));
    EXPECT_TRUE(wrap->setAttribute("content_w", ""));
    EXPECT_EQ(wrap->getAttribute("content_w"), "180");
    EXPECT_EQ(wrap->getAttribute("content_max_h"), "60");
}

// Markup: a plain wrap makes no items from "items" and ignores "value"; both read back empty; the combo
// box's own attributes still work.
TEST_F(ComboBoxWrapTest, APlainWrapFromMarkupShowsNoItems) {
    auto* wrap = buildAs<ComboBoxWrap>("comboboxwrap(wrap) w=120; h=30; items=a|b|c; value=b; pin=true; {}");
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->itemCount(), 0u);
    EXPECT_EQ(listSize(wrap), (std::vector<float>{100.0f, 0.0f}));
    EXPECT_EQ(wrap->getAttribute("items"), "");
    EXPECT_EQ(wrap->getAttribute("value"), "");
    EXPECT_TRUE(wrap->pin());
}

// "value" selects the first item its text matches; a text that matches none leaves the selection.
TEST_F(ComboBoxWrapTest, AValueSelectsTheMatchingItem) {
    TextWrap* wrap = makeWrap({"a", "b", "c"});
    EXPECT_TRUE(wrap->setAttribute("value", "c"));
    EXPECT_EQ(wrap->currentIndex(), 2);
    EXPECT_NE(wrap->header()->firstChild()->findChild("header:c"), nullptr);
    EXPECT_TRUE(wrap->setAttribute("items", "x|y"));
    EXPECT_EQ(wrap->currentIndex(), 0);
    wrap->setValue("z");
    EXPECT_EQ(wrap->currentIndex(), 0);
    EXPECT_EQ(wrap->itemCount(), 2u);
}

// The asset-group tag makes its combo box, empty until the asset selector brings the groups, and says so.
TEST_F(ComboBoxWrapTest, TheAssetGroupTagMakesAnEmptyComboBoxThatSaysWhy) {
    test::LogCapture log;
    auto* selector = buildAs<ActiveGroupSelector>("active_group_selector(groups) w=120; h=30; {}");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->itemCount(), 0u);
    EXPECT_EQ(log.warnings().size(), 1u);
}

} // namespace
} // namespace F2
