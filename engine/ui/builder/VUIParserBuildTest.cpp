#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonText.h"
#include "engine/ui/builder/MarkupValue.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/layout/DockPanel.h"
#include "engine/ui/layout/StackPanel.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/markup/VUIParser.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/styles/testing/StylePackContext.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

using namespace F2;
using F2::ui::styles::testing::StylePackContext;

namespace {

// A parser of its own with the plain element under "panel" and a pack of layout files.
class BuildFixture : public ::testing::Test {
protected:
    explicit BuildFixture(std::map<std::string, std::string> files = {})
        : pack(std::move(files)) {
        parser.registerElement("panel", [] { return new UIElement(); });
        root->setName("root");
    }
    ~BuildFixture() override {
        delete root;
        UIElement::deletePending();
    }

    std::vector<std::string> childNames(UIElement* element) const {
        std::vector<std::string> names;
        for (UIElement* child : element->childList())
            names.push_back(child->name().str());
        return names;
    }

    StylePackContext pack;
    VUIParser parser;
    UIElement* root = new UIElement();
    test::LogCapture log;
};

using VUIBuildTest = BuildFixture;

TEST_F(VUIBuildTest, TheLayoutPanelsComeFromTheElementClassTable) {
    StackPanel::registerClass();
    DockPanel::registerClass();
    ASSERT_TRUE(parser.buildFromText(root,
                                     "stackpanel(stack) orientation=horizontal; minAllowedSize=10,20; {\n"
                                     "    stackpanel(inner) hidingPriority=disableHiding; {}\n"
                                     "}\n"
                                     "dockpanel(gMainGrid) borderWidth=3; {}"));
    auto* stack = dynamic_cast<StackPanel*>(root->findChild("stack"));
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(stack->vertical());
    EXPECT_EQ(stack->minAllowedSize(), std::make_pair(10.0f, 20.0f));
    ASSERT_EQ(stack->childCount(), 1u);
    EXPECT_EQ(stack->panelAt(0, false)->hidingPriority(), StackPanel::kDisableHiding);
    auto* grid = dynamic_cast<DockPanel*>(root->findChild("gMainGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->borderWidth(), 3.0f);
    EXPECT_EQ(grid->typeName().str(), "dockpanel");
    EXPECT_TRUE(parser.hasTag("stackpanel"));
}

TEST_F(VUIBuildTest, UnknownTagsAreSkippedWithTheirSubtreeAndTheRestIsBuilt) {
    ASSERT_TRUE(parser.buildFromText(root, "panel(a) {}\n"
                                           "widget(b) w=10; { panel(inner) {} }\n"
                                           "panel(c) w=fill; {\n"
                                           "    panel(c1) {}\n"
                                           "    gadget(c2) { panel(deep) { panel(deeper) {} } }\n"
                                           "}\n"
                                           "panel(d) {}"));
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(childNames(root->findChild("c")), (std::vector<std::string>{"c1"}));
    EXPECT_TRUE(log.hasError("Failed to create element of type 'widget'"));
    EXPECT_TRUE(log.hasError("Failed to create element of type 'gadget'"));
}

TEST_F(VUIBuildTest, AttributesReachTheElementAndUnknownOnesAreIgnored) {
    UIElement* element = parser.createFromText("panel(box) w=120; h=30; alpha=0.5; noSuchAttribute=1; {}");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->name().str(), "box");
    EXPECT_FLOAT_EQ(element->getWidth(), 120.0f);
    EXPECT_FLOAT_EQ(element->alpha(), 0.5f);
    delete element;

    EXPECT_FALSE(parser.applyAttributeText(root, ""));
    EXPECT_FALSE(parser.applyAttributeText(root, "/* only a comment */"));
    EXPECT_TRUE(parser.applyAttributeText(root, "h=12;"));
    EXPECT_FLOAT_EQ(root->getHeight(), 12.0f);
}

TEST_F(VUIBuildTest, DocumentsOfTheWrongKindOrThatDoNotParseBuildNothing) {
    EXPECT_FALSE(parser.buildFromText(root, "w=1;"));
    EXPECT_TRUE(log.hasError("Unexpected VUI type: list of UIElements expected"));
    EXPECT_FALSE(parser.buildFromText(root, "panel( {"));
    EXPECT_FALSE(parser.applyAttributeText(root, "panel() {}"));
    EXPECT_TRUE(log.hasError("Unexpected VUI type: attributes list expected"));
    EXPECT_FALSE(parser.buildFromText(nullptr, "panel() {}"));
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(VUIBuildTest, BundlesTakeTheirArgumentAndALaterBundleReplacesAnEarlierOne) {
    ASSERT_TRUE(parser.registerAttributeBundle("square", "w=%0; h=%1;"));
    ASSERT_TRUE(parser.registerAttributeBundle("square", "w=%0; h=%0; tooltipText=%1;"));
    EXPECT_TRUE(parser.applyBundle(root, "square", "42"));
    EXPECT_FLOAT_EQ(root->getWidth(), 42.0f);
    EXPECT_FLOAT_EQ(root->getHeight(), 42.0f);
    EXPECT_EQ(root->getAttribute("tooltipText"), "%1");
    EXPECT_FALSE(parser.applyBundle(root, "missing", "1"));
    EXPECT_FALSE(parser.registerAttributeBundle("broken", "panel() {}"));

    // A bundle that applies itself stops instead of recursing without end.
    UIBuilder::instance()->parser().registerAttributeBundle("loop", "loop=%0;");
    root->setAttribute("loop", "1");
    EXPECT_TRUE(log.hasError("Attribute bundle 'loop' applies itself; stopped"));
}

TEST_F(VUIBuildTest, LayoutsBindNamesBreadthFirstAndTheLastMetWins) {
    UILayout layout;
    UIElement* text = nullptr;
    UIElement* missing = nullptr;
    UIElement* first = nullptr;
    layout.bind("bText", text);
    layout.bind("bText", first);
    layout.setText("panel(outer) { panel(inner) { panel(bText) w=2; {} } panel(bText) w=1; {} }");
    parser.buildFromText(root, layout.source());
    layout.bindElements(root);
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->getWidth(), 2.0f);
    EXPECT_EQ(first, nullptr);

    UILayout typed;
    DockPanel* grid = nullptr;
    typed.bind("inner", grid);
    typed.bindElements(root);
    EXPECT_EQ(grid, nullptr) << "a plain panel is no dock panel";
    EXPECT_TRUE(
        log.hasError("Trying to assign and object 'inner' of type 'F2::UIElement' to the pointer of type "
                     "'F2::DockPanel'"));

    UILayout missingLayout;
    missingLayout.bind("nowhere", missing);
    missingLayout.setTemplate("no_such_template");
    UIBuilder::instance()->build(root, missingLayout);
    EXPECT_FALSE(missingLayout.allBound());
}

// Model data for bindings: column 0 "name", column 1 "price"; the role "display" gives "r<row>c<col>".
class TableModel : public ModelBase {
public:
    ModelIndex index(int row, int column, const ModelIndex& = ModelIndex()) const override {
        return createIndex(row, column);
    }
    int rowCount(const ModelIndex& = ModelIndex()) const override { return 3; }
    int columnCount(const ModelIndex& = ModelIndex()) const override { return 2; }
    ModelValue data(const ModelIndex& index, std::string_view role) const override {
        return ModelValue(std::string(role) + ":r" + std::to_string(index.row()) + "c" +
                          std::to_string(index.column()));
    }
    int columnByName(std::string_view name) const override {
        return name == "name" ? 0 : name == "price" ? 1 : -1;
    }
};

TEST_F(VUIBuildTest, BindingsEvaluateAgainstTheRow) {
    auto document =
        parser.parseText("a=${[1]role}; b=${['price']}; c=x${display}y; d=!${web_mobile};", false);
    ASSERT_NE(document, nullptr);
    std::vector<MarkupValue> values(4);
    std::size_t i = 0;
    for (MarkupValue& value : values)
        i += parser.readAttributeValue(*document, i, value, nullptr);
    TableModel model;
    const ModelIndex row = model.index(2, 0);
    EXPECT_EQ(values[0].evaluate(row), "role:r2c1");
    EXPECT_EQ(values[1].evaluate(row), "display:r2c1");
    EXPECT_EQ(values[2].evaluate(row), "xdisplay:r2c0y");
    EXPECT_EQ(values[3].evaluate(row), "!web_mobile:r2c0");
    EXPECT_EQ(values[2].toString(), "xy");
    EXPECT_TRUE(values[0].hasModelBinding());
    EXPECT_EQ(values[0].evaluate(ModelIndex()), "");
}

const std::map<std::string, std::string> templatePack = {
    {"layouts/templates_list.json", R"({"collections": ["layouts/common.vui", "layouts/second.vui"],
                                        "templates": ["layout_template_textbutton.vui"]})"},
    {"layouts/common.vui", "#template row() h=20; {\n"
                           "    panel(%0) w=%1; %params { panel(label) tooltipText=%2; {} %content }\n"
                           "}\n"
                           "#template plain() { panel(plainRoot) {} panel(plainSecond) {} }\n"
                           "#template nested() { ~row(inner|5|deep) { panel(nestedChild) {} } }\n"
                           "#template selfish() { ~selfish() {} }\n"},
    {"layouts/second.vui", "#template row() { panel(secondRow) {} }\n"},
    {"layout_template_textbutton.vui", "panel(%0) tooltipText=%1; {}"},
    {"layouts/templates/onthefly.vui", "panel(fly) {}"},
};

class TemplateBuildTest : public BuildFixture {
protected:
    TemplateBuildTest()
        : BuildFixture(templatePack) {}
};

TEST_F(TemplateBuildTest, InstantiationsTakeArgumentsParamsAndContent) {
    ASSERT_TRUE(parser.buildFromText(root, "~row(first|30|tip) h=7; { panel(extra) {} }\n"
                                           "~row(||) {}\n"
                                           "~textbutton(tb|hello) {}"));
    ASSERT_EQ(root->childCount(), 3u);
    UIElement* first = root->childAt(0);
    EXPECT_EQ(first->name().str(), "first");
    EXPECT_FLOAT_EQ(first->getWidth(), 30.0f);
    EXPECT_FLOAT_EQ(first->getHeight(), 7.0f);
    EXPECT_EQ(childNames(first), (std::vector<std::string>{"label", "extra"}));
    EXPECT_EQ(first->findChild("label")->getAttribute("tooltipText"), "tip");
    EXPECT_TRUE(root->childAt(1)->name().empty());
    EXPECT_EQ(root->childAt(2)->name().str(), "tb");
    EXPECT_EQ(root->childAt(2)->getAttribute("tooltipText"), "hello");
}

TEST_F(TemplateBuildTest, NestedAndMissingTemplatesExpandOrVanish) {
    ASSERT_TRUE(parser.buildFromText(root, "~nested() {}\n~nowhere(x) { panel(lost) {} }\n~selfish() {}\n"
                                           "panel(after) {}"));
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"inner", "after"}));
    EXPECT_EQ(childNames(root->childAt(0)), (std::vector<std::string>{"label", "nestedChild"}));
    EXPECT_TRUE(log.hasError("Template 'nowhere' not found."));
    EXPECT_TRUE(log.hasError("Template 'selfish' expands into itself; left out"));
}

TEST_F(TemplateBuildTest, TemplatesBuildFromCodeWithTheirHeader) {
    EXPECT_TRUE(parser.buildFromTemplate(root, "row", true));
    EXPECT_FLOAT_EQ(root->getHeight(), 20.0f);
    EXPECT_EQ(root->childAt(0)->findChild("label") != nullptr, true);
    // The first definition of a name wins across collections.
    EXPECT_EQ(root->findChild("secondRow"), nullptr);

    EXPECT_EQ(parser.instantiate("plain", true), nullptr);
    UIElement* unwrapped = parser.instantiate("plain", false);
    ASSERT_NE(unwrapped, nullptr);
    EXPECT_EQ(unwrapped->name().str(), "plainRoot");
    delete unwrapped;
    EXPECT_TRUE(parser.applyTemplateRootStyle(root, "row"));
    EXPECT_FALSE(parser.applyTemplateRootStyle(root, "plain"));

    // Found by file name on first use, from the map afterwards.
    EXPECT_NE(parser.templateStore().findTemplate("onthefly"), nullptr);
    EXPECT_EQ(parser.templateStore().findTemplate("missing_everywhere"), nullptr);
    EXPECT_EQ(TemplateStore::templateNameOf("layouts/templates/main_menu_item.vui"), "main_menu_item");
    EXPECT_EQ(TemplateStore::templateNameOf("layout_template_textbutton.vui"), "textbutton");
}

TEST_F(TemplateBuildTest, FilesAreReadOnceAndFailedFilesAreTriedAgain) {
    StylePackContext files({{"screen.vui", "panel(one) {} panel(two) {}"}, {"bad.vui", "panel( {"}});
    EXPECT_TRUE(parser.buildFromFile(root, "screen.vui"));
    EXPECT_TRUE(parser.buildFromFile(root, "screen.vui"));
    EXPECT_EQ(root->childCount(), 4u);
    EXPECT_EQ(parser.cachedFileCount(), 1u);
    EXPECT_FALSE(parser.buildFromFile(root, "bad.vui"));
    EXPECT_FALSE(parser.buildFromFile(root, "bad.vui"));
    EXPECT_EQ(parser.cachedFileCount(), 1u);
    EXPECT_FALSE(parser.buildFromFile(root, "absent.vui"));
    EXPECT_TRUE(log.hasError("Failed to parse 'bad.vui'"));
}

TEST(TemplatesListTest, BindsTwoStringListsAndNamesTheFirstBadMember) {
    std::vector<std::string> collections, templates;
    std::string error;
    EXPECT_TRUE(readTemplatesList(json::parseString(R"({"templates": ["a.vui"], "collections": null})"),
                                  collections, templates, &error));
    EXPECT_EQ(templates, std::vector<std::string>{"a.vui"});
    EXPECT_FALSE(readTemplatesList(json::parseString("[1]"), collections, templates, &error));
    EXPECT_EQ(error, "Object is expected");
    EXPECT_FALSE(readTemplatesList(json::parseString(R"({"collections": [1], "templates": 2})"), collections,
                                   templates, &error));
    EXPECT_EQ(error, "Attribute has incompatible type: collections");
}

TEST(ElementSelectorQueryTest, FindsInPreOrderAndOverwritesTheSharedList) {
    auto* root = new UIElement();
    UIBuilder::instance()->parser().buildFromText(
        root, "panel(a) classes=hit; { panel(a1) classes=hit; {} } panel(b) { panel(b1) classes=hit; {} }");
    EXPECT_EQ(UIElement::findBySelector(".hit", root)->name().str(), "a");
    std::vector<std::string> names;
    for (UIElement* element : UIElement::findAllBySelector(".hit", root))
        names.push_back(element->name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b1"}));
    EXPECT_EQ(UIElement::findAllBySelector("#b", root).size(), 1u);
    EXPECT_EQ(UIElement::findBySelector("(((", root), nullptr);
    delete root;
    UIElement::deletePending();
}

} // namespace
