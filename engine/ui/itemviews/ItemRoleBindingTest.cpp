#include "engine/ui/itemviews/ItemRoleBinding.h"

#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/itemviews/ItemRect.h"
#include "engine/ui/models/ModelItemsList.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

std::vector<std::string> classesOf(const UIElement& element) {
    std::vector<std::string> names;
    for (const InternedName& name : element.styleClasses())
        names.push_back(name.str());
    return names;
}

// One row whose roles hold the given values.
class OneRow {
public:
    explicit OneRow(const std::map<std::string, ModelValue>& roles) {
        model->insertRows(0, 1);
        for (const auto& [role, value] : roles)
            model->setData(model->index(0, 0), value, role);
    }
    ModelIndex index() const { return model->index(0, 0); }
    std::shared_ptr<ModelItemsList> model = std::make_shared<ModelItemsList>();
};

TEST(ItemRoleBinding, OnlyABooleanFalseDisables) {
    const struct {
        const char* label;
        std::map<std::string, ModelValue> roles;
        bool enabled;
    } cases[] = {
        {"no role", {}, true},
        {"true", {{"enabled", ModelValue(true)}}, true},
        {"false", {{"enabled", ModelValue(false)}}, false},
        {"the text false", {{"enabled", ModelValue(std::string("false"))}}, true},
        {"the number 0", {{"enabled", ModelValue(0)}}, true},
    };
    for (const auto& c : cases) {
        OneRow row(c.roles);
        EXPECT_EQ(isItemEnabled(row.index()), c.enabled) << c.label;
        UIElement element;
        applyItemStyle(&element, row.index(), {}, false);
        EXPECT_EQ(element.isEnabled(), c.enabled) << c.label;
    }
    EXPECT_TRUE(isItemEnabled(ModelIndex())) << "an index without a model";
}

TEST(ItemRoleBinding, StateStyleComesFromTheModelElseFromTheOptions) {
    ItemStyleOptions factory;
    factory.classes = {"defaultTextClass"};
    factory.disabledClasses = {"defaultTextClassDisabled"};
    ItemStyleOptions selectedLists = factory;
    selectedLists.selected = true;
    selectedLists.selectedClasses = {"chosen"};
    const struct {
        const char* label;
        std::map<std::string, ModelValue> roles;
        ItemStyleOptions options;
        bool keepStyle;
        std::vector<std::string> classes;
    } cases[] = {
        {"enabled, no model style", {}, factory, false, {"defaultTextClass"}},
        {"disabled, no model style",
         {{"enabled", ModelValue(false)}},
         factory,
         false,
         {"defaultTextClassDisabled"}},
        {"the model's plain class",
         {{"classes", ModelValue(std::string("plain"))}},
         factory,
         false,
         {"plain"}},
        {"selected with a selected class: the plain roles are not read",
         {{"classes_selected", ModelValue(std::string("picked"))},
          {"classes", ModelValue(std::string("plain"))}},
         selectedLists,
         false,
         {"picked"}},
        {"selected and disabled: the disabled texts replace the selected ones, then the selected lists",
         {{"classes_selected", ModelValue(std::string("picked"))}, {"enabled", ModelValue(false)}},
         selectedLists,
         false,
         {"chosen"}},
        {"keep style: the element's own class stays", {}, factory, true, {"own"}},
    };
    for (const auto& c : cases) {
        OneRow row(c.roles);
        UIElement element;
        element.addStyleClass("own");
        applyItemStyle(&element, row.index(), c.options, c.keepStyle);
        EXPECT_EQ(classesOf(element), c.classes) << c.label;
    }
}

TEST(ItemRoleBinding, AlternateRowsAndColumnsAddToTheStateStyle) {
    OneRow row({{"classes", ModelValue(std::string("plain"))},
                {"alt_row_classes", ModelValue(std::string("zebra"))}});
    ItemStyleOptions options;
    options.alternateRow = true;
    options.alternateColumn = true;
    options.alternateRowClasses = {"listRow"};
    options.alternateColumnClasses = {"listColumn"};
    UIElement element;
    applyItemStyle(&element, row.index(), options, false);
    EXPECT_EQ(classesOf(element), (std::vector<std::string>{"plain", "zebra", "listColumn"}))
        << "the model's row class is added, and the options' column class as the model has none";
    UIElement kept;
    kept.addStyleClass("own");
    OneRow bare({});
    applyItemStyle(&kept, bare.index(), options, true);
    EXPECT_EQ(classesOf(kept), (std::vector<std::string>{"own", "listRow", "listColumn"}));
}

TEST(ItemRoleBinding, TextComesFromTheKeyElseTheDisplayValue) {
    OneRow both(
        {{"localization", ModelValue(std::string("menu.close"))}, {"display", ModelValue(std::string("x"))}});
    UIElement keyed;
    applyItemText(&keyed, both.index());
    EXPECT_EQ(keyed.textLocKey(), "menu.close");
    EXPECT_EQ(keyed.widthMode(), SizeText);

    OneRow shown({{"display", ModelValue(std::string("EUR/USD"))}});
    UIElement plain;
    plain.setTextLocKey("old.key");
    applyItemText(&plain, shown.index());
    EXPECT_EQ(plain.textLocKey(), "");
    EXPECT_EQ(plain.text(), "EUR/USD");

    OneRow none({});
    UIElement untouched;
    untouched.setText(UString::fromUtf8("kept"));
    applyItemText(&untouched, none.index());
    EXPECT_EQ(untouched.text(), "kept");
    EXPECT_EQ(untouched.widthMode(), SizeFixed);
}

TEST(ItemRoleBinding, ItemRectMovesAndSizesOnItsAxes) {
    ItemRect rect(10.0f, 20.0f, 110.0f, 60.0f);
    EXPECT_EQ(rect.size(), (vec2f{100.0f, 40.0f}));
    EXPECT_EQ(rect.extent(1), 40.0f);
    EXPECT_EQ(rect.px, 10.0f);
    EXPECT_EQ(rect.py, 20.0f);
    rect.translate({5.0f, -5.0f});
    EXPECT_EQ(rect.nearCorner(), (vec2f{15.0f, 15.0f}));
    EXPECT_EQ(rect.farCorner(), (vec2f{115.0f, 55.0f}));
    EXPECT_EQ(rect.py, 15.0f);
    rect.setExtent(0, 30.0f);
    EXPECT_EQ(rect.x1, 45.0f);
    EXPECT_FALSE(rect.adjusted);
}

} // namespace
} // namespace F2
