#include "engine/ui/styles/Selector.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/styles/testing/TestStyleElement.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace F2;
using namespace F2::ui::styles;
using F2::ui::styles::testing::TestStyleElement;

namespace {

using S = IStyleElement;

// root
//   ViewItemsTree#tree: a header row and three rows, the second an alternate row
//   panel#menu (.mainMenuItem .btn_common, hovered): button#b1 (disabled), panel#p1 > panel#icon (.btn_icon),
//                                                   button#b2 (checked, focused)
//   code_editor#ed (isVisible=true), panel#hint (.code_editor_hover_hint), panel#tag (.bottom_tag, class
//   name)
struct Tree {
    TestStyleElement root{"panel", "root"};

    Tree() {
        auto& tree = root.add("ViewItemsTree", "tree");
        tree.add("view_tree_row", "h").withState(S::HeaderRow);
        tree.add("view_tree_row", "r1");
        tree.add("view_tree_row", "r2").withState(S::AlternateRow);
        tree.add("view_tree_row", "r3");
        auto& menu = root.add("panel", "menu", "mainMenuItem btn_common").withState(S::Hovered);
        menu.add("button", "b1").withState(S::Disabled);
        menu.add("panel", "p1").add("panel", "icon", "btn_icon");
        menu.add("button", "b2").withState(S::Checked | S::Focused);
        root.add("code_editor", "ed")
            .withAttribute("isVisible", "true")
            .withAttribute("hint", "word list here")
            .withAttribute("lang", "en-US");
        root.add("panel", "hint", "code_editor_hover_hint");
        root.add("panel", "tag", "bottom_tag").withClassName("clickable");
    }

    std::vector<TestStyleElement*> all() {
        std::vector<TestStyleElement*> elements;
        root.collect(elements);
        return elements;
    }
    TestStyleElement* find(const std::string& name) {
        for (TestStyleElement* element : all()) {
            if (element->name() == name)
                return element;
        }
        return nullptr;
    }
    // Names of the elements the selector matches, in tree order.
    std::string matching(const Selector& selector, bool queryMode = false) {
        std::string names;
        for (TestStyleElement* element : all()) {
            if (selector.matches(*element, queryMode))
                names += (names.empty() ? "" : " ") + element->name().str();
        }
        return names;
    }
};

} // namespace

TEST(Selector, MatchingAgainstATree) {
    struct Case {
        const char* selector;
        const char* matches;
    };
    const Case cases[] = {
        {"ViewItemsTree > view_tree_row:nth-child(2)", "r1"},
        {"view_tree_row:first-child", ""},
        {"view_tree_row:nth-child(odd)", "r2"},
        {"view_tree_row:nth-child(-n+3)", "r1 r2"},
        {"view_tree_row:last-child", "r3"},
        {"view_tree_row:nth-last-child(2n)", "r2"},
        {"view_tree_row:alternate-row", "r2"},
        {"view_tree_row:header-row", "h"},
        {"#tree view_tree_row#r3", "r3"},
        {".btn_common:hover > *", "b1 p1 b2"},
        {".mainMenuItem button:disabled + panel > .btn_icon", "icon"},
        {"button:checked:focus", "b2"},
        {"button:collapsed", "b1 b2"},
        {"button:expanded, button:down", ""},
        {"panel:empty", "icon hint tag"},
        {"#menu :only-child", "icon"},
        {"code_editor[isVisible=\"true\"] + .code_editor_hover_hint", "hint"},
        {"code_editor ~ panel", "hint tag"},
        {"[hint~=\"list\"]", "ed"},
        {"[hint~=\"lis\"]", ""},
        {"[hint^=word][hint$='here'][hint*=\"d l\"]", "ed"},
        {"[lang|=en]", "ed"},
        {"[isVisible]", ""},
        {".deposit_regulator_icon.bottom_tag", "tag"},
        {"panel:not(.bottom_tag)", "root menu p1 icon hint"},
        {"panel.clickable", ""},
        {"*", "root tree h r1 r2 r3 menu b1 p1 icon b2 ed hint tag"},
        {"*.btn_icon", "icon"},
        {"#menu > panel panel", "icon"},
        {"#tree > #menu", ""},
    };
    Tree tree;
    for (const Case& c : cases) {
        const auto selector = Selector::parse(c.selector);
        ASSERT_NE(selector, nullptr) << c.selector;
        EXPECT_EQ(tree.matching(*selector), c.matches) << c.selector;
    }
}

TEST(Selector, QueryModeAlsoMatchesTheClassName) {
    Tree tree;
    const auto selector = Selector::parse(".clickable");
    EXPECT_EQ(tree.matching(*selector, false), "");
    EXPECT_EQ(tree.matching(*selector, true), "tag");
}

TEST(Selector, MatchingMarksWhatTheStyleDependsOn) {
    Tree tree;
    TestStyleElement* menu = tree.find("menu");
    TestStyleElement* b1 = tree.find("b1");
    EXPECT_TRUE(Selector::parse(".btn_common:hover > *")->matches(*b1, false));
    EXPECT_EQ(menu->dependencies(), S::Hovered) << "the parent's hover was read";
    EXPECT_EQ(b1->dependencies(), 0u);

    EXPECT_FALSE(Selector::parse("button:collapsed:hover")->matches(*tree.find("b2"), false));
    EXPECT_EQ(tree.find("b2")->dependencies(), S::Expanded | S::Hovered);

    // "+" marks every earlier sibling whose names fit the left compound, "~" the subject too.
    Selector::parse("panel + code_editor")->matches(*tree.find("ed"), false);
    EXPECT_TRUE(menu->siblingDependence());
    EXPECT_FALSE(tree.find("tree")->siblingDependence());
    Selector::parse("panel:focus ~ panel")->matches(*tree.find("hint"), false);
    EXPECT_TRUE(tree.find("hint")->siblingDependence());

    Selector::parse(":not(.x)")->matches(*b1, false);
    EXPECT_TRUE(b1->negationUsed());
}

TEST(Selector, ExplicitRowPositionsStandInForTheIndex) {
    TestStyleElement list("ViewItemsList");
    auto& row = list.add("row").withExplicitPositions(4, 0);
    EXPECT_TRUE(Selector::parse("row:nth-child(5)")->matches(row, false));
    EXPECT_TRUE(Selector::parse("row:last-child")->matches(row, false));
    EXPECT_FALSE(Selector::parse("row:first-child")->matches(row, false));
}

TEST(Selector, PrintedTextAndSpecificity) {
    const auto manyClasses = [](int count) {
        std::string classes;
        for (int i = 0; i < count; ++i)
            classes += ".c";
        return classes;
    };
    struct Case {
        std::string selector;
        const char* printed;
        std::uint32_t specificity;
    };
    const Case cases[] = {
        {"ViewItemsTree > view_tree_row:nth-child(2)", "ViewItemsTree > view_tree_row:nth-child(2)", 0x102},
        {".btn_common:hover > *", ".btn_common:hover > *", 0x200},
        {".btn_accent", ".btn_accent", 0x100},
        {".btn_deposit:hover", ".btn_deposit:hover", 0x200},
        {"#tbValue", "#tbValue", 0x10000},
        {"panel#a.b", "panel.b#a", 0x10101},
        {".trading_panel_input #tbValue:focus", ".trading_panel_input #tbValue:focus", 0x10200},
        {":nth-child(odd)", ":nth-child(2n+1)", 0x100},
        {":nth-child(-n+3)", ":nth-child(-n+3)", 0x100},
        {":nth-child(n)", ":nth-child(n)", 0x100},
        {":nth-child(5)", ":nth-child(5)", 0x100},
        {":NTH-LAST-CHILD(-2n-1)", ":nth-last-child(-2n-1)", 0x100},
        {"code_editor[isVisible=\"true\"] + .code_editor_hover_hint",
         "code_editor[isVisible=\"true\"] + .code_editor_hover_hint", 0x201},
        {"a:not(.x) ~ b[c^=d]", "a:not(.x) ~ b[c^=\"d\"]", 0x202},
        {"a b c", "a b c", 3},
        {"x[y]", "x", 0x101},
        {"*", "*", 0},
        {":root", ":root", 0x100},
        {manyClasses(300), ".c", 0xff00},
    };
    for (const Case& c : cases) {
        const auto selector = Selector::parse(c.selector);
        ASSERT_NE(selector, nullptr) << c.selector;
        EXPECT_EQ(selector->text(), c.printed) << c.selector;
        EXPECT_EQ(selector->specificity(), c.specificity) << c.selector;
    }
    EXPECT_TRUE(Selector::parse(":root")->isRoot());
    EXPECT_FALSE(Selector::parse("a:root")->isRoot() && Selector::parse(":root:hover")->isRoot());
    EXPECT_FALSE(Selector::parse("a :root")->isRoot());
}

TEST(Selector, UnsupportedPartsAreLoggedAndLeftOut) {
    test::LogCapture log;
    const auto element = Selector::parse("panel::before");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(), "panel");
    EXPECT_TRUE(log.hasLine("Unsupported selector match type"));

    const auto unknown = Selector::parse("panel:foo");
    EXPECT_EQ(unknown->text(), "panel");
    EXPECT_TRUE(log.hasLine("Unknown pseudoclass ':foo'"));
    Tree tree;
    EXPECT_EQ(tree.matching(*unknown), "root menu p1 icon hint tag")
        << "the compound matches as if it were absent";

    const auto deep = Selector::parse("a /deep/ b");
    EXPECT_EQ(deep->text(), "a") << "both compounds fall into one; the later tag replaces the earlier";
    EXPECT_TRUE(log.hasLine("Unsupported selector relation type"));

    EXPECT_EQ(Selector::parse("a >"), nullptr);
    EXPECT_EQ(Selector::parse(""), nullptr);
    EXPECT_TRUE(log.hasLine("[a >] Style parsing error 1: Invalid selector"));
}

TEST(Selector, NthFormulas) {
    struct Case {
        const char* argument;
        int a;
        int b;
        const char* printed;
    };
    const Case cases[] = {
        {"even", 2, 0, "2n"},    {"ODD", 2, 1, "2n+1"},  {"n", 1, 0, "n"},
        {"-n+3", -1, 3, "-n+3"}, {"+n-2", 1, -2, "n-2"}, {"2n+1", 2, 1, "2n+1"},
        {"-3n", -3, 0, "-3n"},   {"5", 0, 5, "5"},       {"0", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const NthFormula formula = parseNthFormula(c.argument);
        EXPECT_EQ(nthA(formula), c.a) << c.argument;
        EXPECT_EQ(nthB(formula), c.b) << c.argument;
        EXPECT_EQ(formatNthFormula(formula), c.printed) << c.argument;
    }
    EXPECT_EQ(parseNthFormula(nullptr), makeNthFormula(0, 0));
}
