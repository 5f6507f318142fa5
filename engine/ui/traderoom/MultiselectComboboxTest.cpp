#include "engine/ui/traderoom/MultiselectCombobox.h"

#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/itemviews/ViewFrame.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/traderoom/testing/ComboFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// Three impacts, shown by elements named after them; the header templates come from the markup.
class MultiselectComboboxTest : public test::ComboFixture {
protected:
    void SetUp() override {
        ComboFixture::SetUp();
        UIBuilder::instance()->parser().templateStore().loadCollection(
            "layouts/settings_combos_templates.vui");
    }
    MultiselectCombobox* makeCombo(std::vector<bool> ticks = {false, false, false}) {
        auto* combo = buildAs<MultiselectCombobox>(
            "multistate_combobox(impacts) x=20; y=20; w=200; h=32; headerTemplateSome=multiselect_demo_some; "
            "headerTemplateAll=multiselect_demo_all; headerTemplateNone=multiselect_demo_none; {}");
        if (!combo)
            return nullptr;
        combo->comboBox()->setListAnimation(false);
        std::vector<MultiselectCombobox::Item> items;
        const char* names[] = {"low", "medium", "high"};
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const std::string name = names[i % 3];
            items.push_back({ticks[i], [name](UIElement* container) {
                                 auto* label = new UIElement();
                                 label->setNameString("item_" + name);
                                 label->setSize(60.0f, 20.0f);
                                 container->appendChild(label);
                             }});
        }
        combo->setItems(items);
        frame();
        return combo;
    }
    // The names of what the header shows, and the count text when there is one.
    static std::string header(MultiselectCombobox* combo) {
        UIElement* shown = combo->comboBox()->header()->shownElement();
        UIElement* container = shown ? shown->findChild("pItemContainer") : nullptr;
        if (!container)
            return "<no header>";
        std::string out;
        for (std::size_t i = 0; i < container->childCount(); ++i) {
            UIElement* child = container->childAt(i);
            if (UIElement* count = child->findChild("bElementCount"))
                out += "some" + count->text();
            else if (child->findChild("msAllText"))
                out += "all";
            else if (child->findChild("msNoneText"))
                out += "none";
            else
                out += std::string(child->name().view());
        }
        return out;
    }
    // The check box of a list row, after opening the list.
    UICheckBox* checkOf(MultiselectCombobox* combo, int row) {
        if (!combo->comboBox()->isOpen()) {
            click(combo->comboBox());
        }
        // The list settles its rows in the frames after it opens or changes.
        frame();
        frame();
        UIElement* element = combo->comboBox()->listView()->elementOfRow(row);
        return element ? dynamic_cast<UICheckBox*>(element->findChild("cbSelected")) : nullptr;
    }
    void tick(MultiselectCombobox* combo, int row) {
        UICheckBox* check = checkOf(combo, row);
        ASSERT_NE(check, nullptr) << "row " << row;
        const auto rect = (check->clickPart() ? check->clickPart() : check)->getGlobalRect(false);
        clickAt((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
        frame();
    }
    static std::vector<bool> flags(MultiselectCombobox* combo) { return combo->selectionFlags(); }
    static bool allRow(MultiselectCombobox* combo) {
        ModelBase* model = combo->comboBox()->listModel(false);
        return model->data(model->index(0, 0), "is_checked").toBool(false);
    }
};

// None, one, some, all: the header follows each tick made on the list's check boxes, and the "All" row
// ticks itself once every item is.
TEST_F(MultiselectComboboxTest, TheHeaderShowsNoneOneSomeOrAll) {
    MultiselectCombobox* combo = makeCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(header(combo), "none");
    tick(combo, 2);
    EXPECT_EQ(flags(combo), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(header(combo), "item_medium");
    tick(combo, 1);
    EXPECT_EQ(header(combo), "some(2)");
    EXPECT_FALSE(allRow(combo));
    tick(combo, 3);
    EXPECT_EQ(header(combo), "all");
    EXPECT_TRUE(allRow(combo));
    EXPECT_TRUE(checkOf(combo, 0)->isChecked()) << "the All row shows its tick";
}

// "All" ticks and unticks everything; unticking one item after that unticks "All".
TEST_F(MultiselectComboboxTest, TheAllRowTicksEverythingAndFollowsTheItems) {
    MultiselectCombobox* combo = makeCombo();
    ASSERT_NE(combo, nullptr);
    tick(combo, 0);
    EXPECT_EQ(flags(combo), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(allRow(combo));
    tick(combo, 2);
    EXPECT_EQ(flags(combo), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(allRow(combo));
    EXPECT_EQ(header(combo), "some(2)");
    tick(combo, 2);
    EXPECT_TRUE(allRow(combo));
    tick(combo, 0);
    EXPECT_EQ(flags(combo), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(header(combo), "none");
}

// A click on a row beside its check box changes nothing: every row is disabled for the list.
TEST_F(MultiselectComboboxTest, AClickBesideTheCheckBoxChangesNothing) {
    MultiselectCombobox* combo = makeCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(checkOf(combo, 1), nullptr);
    UIElement* row = combo->comboBox()->listView()->elementOfRow(1);
    const auto rect = row->getGlobalRect(false);
    clickAt(rect.left + 20.0f, (rect.top + rect.bottom) / 2.0f);
    frame();
    EXPECT_EQ(flags(combo), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(combo->comboBox()->currentRow(), 0);
}

// With every item ticked but no "all" template, the count decides; without items only "All" is left,
// ticked.
TEST_F(MultiselectComboboxTest, WithoutAnAllTemplateTheCountDecides) {
    MultiselectCombobox* combo = makeCombo({true, true, true});
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(allRow(combo));
    combo->setHeaderTemplateAll("");
    combo->setSelection({true, true, true});
    combo->comboBox()->header()->refresh();
    EXPECT_EQ(header(combo), "some(3)");
    combo->setItems({});
    EXPECT_EQ(combo->comboBox()->listModel(false)->rowCount(), 1);
    EXPECT_TRUE(allRow(combo));
    EXPECT_TRUE(combo->allSelected());
}

// A selection vector is applied as far as it reaches; "All" follows when the count changed.
TEST_F(MultiselectComboboxTest, ASelectionIsAppliedAsFarAsItReaches) {
    MultiselectCombobox* combo = makeCombo();
    ASSERT_NE(combo, nullptr);
    combo->setSelection({true, true, true, true, true});
    EXPECT_EQ(flags(combo), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(combo->comboBox()->listModel(false)->rowCount(), 4);
    EXPECT_TRUE(allRow(combo));
    combo->setSelection({false});
    EXPECT_EQ(flags(combo), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(combo->selectedCount(), 2);
    EXPECT_FALSE(allRow(combo));
    EXPECT_EQ(combo->getAttribute("headerTemplateSome"), "multiselect_demo_some");
}

} // namespace
} // namespace F2
