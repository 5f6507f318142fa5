#include "engine/ui/styles/StyleSheet.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/testing/StylePackContext.h"
#include "engine/ui/styles/testing/TestStyleElement.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace F2;
using namespace F2::ui::styles;
using F2::ui::styles::testing::StylePackContext;
using F2::ui::styles::testing::TestStyleElement;

namespace {

const std::map<std::string, std::string> themePack = {
    {"styles/themes.json", R"({"blue": "styles/themes/blue.css", "grey": "styles/themes/grey.css",
                               "black": "styles/themes/black.css", "white": "styles/themes/white.css"})"},
    {"styles/themes/blue.css", ":root { surface_1_default: #0000ff; } .t { who: blue; }"},
    {"styles/themes/grey.css", ":root { surface_1_default: #808080; }"},
    {"styles/themes/black.css", "@import 'black_main.css';\n.backgroundStyle { shader: override; }"},
    {"styles/themes/black_main.css",
     "@import 'palette_black.css';\n"
     ":root { backgroundBottomColor: var(background_); white: var(background_inverse); }\n"
     ".backgroundStyle { bg: 'black'; shader: coloradd; color: var(backgroundBottomColor); }\n"
     ".plotFrontBackgroundStyle { includeRule: '.backgroundStyle'; alpha: 0.7; }"},
    {"styles/themes/palette_black.css", ":root { background_: #010102; background_inverse: #ffffff; }"},
    {"styles/themes/white.css", "@import '../white_shared.css';\n:root { surface_1_default: #ffffff; }"},
    {"styles/white_shared.css", ":root { shared: yes; }"},
    {"styles/global.css", ":root { accent: #ff8800; }\n"
                          "@media (theme: white) { .t { who: white-media; } }\n"
                          ".g { x: 1; }"},
};

// The pairs the sheets give an element, innermost sheet first in `sheets`.
DeclarationList cascade(std::initializer_list<RuleSet*> innermostFirst, IStyleElement& element) {
    StyleContext context;
    std::vector<RuleSet*> sheets(innermostFirst);
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
        context.pushScope(*it);
    DeclarationList list;
    context.matchElement(element, list);
    return list;
}

std::string valueOf(const DeclarationList& list, const std::string& name) {
    const std::string* value = list.find(name);
    return value ? *value : "<none>";
}

} // namespace

TEST(StyleSheet, ThemesLoadInListOrderAndTheFirstIsCurrent) {
    StylePackContext pack(themePack);
    StyleSheet store;
    store.loadThemes();
    EXPECT_EQ(store.themeNames(), (std::vector<std::string>{"blue", "grey", "black", "white"}));
    EXPECT_EQ(store.themeName(), "blue");
    EXPECT_EQ(store.themeSheet(), store.findThemeSheet("blue"));
    ASSERT_NE(store.globalSheet(), nullptr);

    EXPECT_FALSE(store.selectTheme("purple"));
    EXPECT_EQ(store.themeName(), "blue");
    EXPECT_TRUE(store.selectTheme("white"));
    EXPECT_EQ(store.themeSheet(), store.findThemeSheet("white"));

    // Global variables win over the theme's; the rest come from the named theme, through its imports.
    EXPECT_EQ(store.getThemeVariable("grey", "surface_1_default"), "#808080");
    EXPECT_EQ(store.getThemeVariable("grey", "accent"), "#ff8800");
    EXPECT_EQ(store.getThemeVariable("black", "white"), "#ffffff");
    EXPECT_EQ(store.getThemeVariable("white", "shared"), "yes");
    EXPECT_EQ(store.getThemeVariable("white", "nothing"), "");
    EXPECT_EQ(store.getSheetVariable(store.findThemeSheet("black"), "backgroundBottomColor"), "#010102");
}

TEST(StyleSheet, ThemeFailuresAreLoggedAndSkipped) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> names;
        const char* current;
        const char* logged;
    };
    const Case cases[] = {
        {"no list", {}, {}, "", "Failed to load themes list"},
        {"a list that is no object",
         {{"styles/themes.json", "[1, 2]"}},
         {},
         "",
         "Failed to load themes list: JSON Object expected"},
        {"the first theme missing",
         {{"styles/themes.json", R"({"gone": "styles/gone.css", "grey": "styles/grey.css"})"},
          {"styles/grey.css", ".a { b: c }"}},
         {"grey"},
         "grey",
         "Failed to load theme 'gone'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StylePackContext pack(c.files);
        test::LogCapture log;
        StyleSheet store;
        store.loadThemes();
        EXPECT_EQ(store.themeNames(), c.names);
        EXPECT_EQ(store.themeName(), c.current);
        EXPECT_TRUE(log.hasError(c.logged));
    }
}

TEST(StyleSheet, ImportsComeFirstAndAMissingImportFailsTheSheet) {
    StylePackContext pack({{"styles/a.css", "@import 'b.css';\n@import url(missing.css);\n.own { x: 1; }"},
                           {"styles/b.css", ".imported { y: 2; }"},
                           {"styles/c.css", "@import \"b.css\" screen;\n.own { x: 1; }"},
                           {"styles/loop.css", "@import 'loop.css';\n.own { x: 1; }"}});
    test::LogCapture log;
    StyleSheet store;
    EXPECT_EQ(store.loadFile("styles/a.css"), nullptr);
    EXPECT_TRUE(log.hasError("[styles/a.css] Failed to import 'missing.css': file not found"));
    EXPECT_EQ(store.findSheet("styles/a.css"), nullptr) << "a failed sheet is not cached";

    RuleSet partial;
    EXPECT_FALSE(
        store.loadSheet(partial, "styles/a.css", "@import 'b.css';\n@import 'missing.css';\n.own { x: 1 }"));
    ASSERT_EQ(partial.rules().size(), 1u) << "rules of the imports before the missing one stay";
    EXPECT_EQ(partial.rules()[0].selector->text(), ".imported");

    RuleSet* withMedia = store.loadFile("styles/c.css");
    ASSERT_NE(withMedia, nullptr);
    EXPECT_TRUE(log.hasError("[styles/c.css] Media query is ignored on import rule 'b.css'"));
    EXPECT_EQ(withMedia->rules().size(), 2u);
    EXPECT_EQ(withMedia->rules()[0].selector->text(), ".imported");

    EXPECT_NE(store.loadFile("styles/loop.css"), nullptr) << "a sheet importing itself is read once";
    EXPECT_EQ(store.findSheet("styles/loop.css")->rules().size(), 1u);

    EXPECT_EQ(store.loadFile("styles/none.css"), nullptr);
    EXPECT_TRUE(log.hasError("Failed to load 'styles/none.css': file not found"));
}

TEST(StyleSheet, ImportPathsAreRelativeToTheImportingSheet) {
    struct Case {
        const char* importing;
        const char* import;
        const char* path;
    };
    const Case cases[] = {
        {"styles/themes/black_main.css", "palette_black.css", "styles/themes/palette_black.css"},
        {"styles/themes/white.css", "../white_shared.css", "styles/white_shared.css"},
        {"a/b/c/d.css", "../../x/y.css", "a/x/y.css"},
        {"top.css", "../x.css", "../x.css"},
        {"a/b.css", "../../../x.css", "x.css"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleSheet::resolveImport(c.importing, c.import), c.path) << c.import;
}

TEST(StyleSheet, RulesAreFiledByTheirSubjectCompound) {
    StyleSheet store;
    test::LogCapture log;
    RuleSet* sheet =
        store.loadFromData("s.css", "panel, .a { x: 1; }\n* { y: 2; }\n*.b { z: 3; }\n#n:hover { w: 4; }\n"
                                    ":root { v: 5; }\n.p .q > r { u: 6; }\n@font-face { f: g; }");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rules().size(), 7u);
    EXPECT_EQ(sheet->rules()[0].index, 0);
    EXPECT_EQ(sheet->rules()[1].index, 1);
    EXPECT_EQ(sheet->rules()[0].declarations[0].value, sheet->rules()[1].declarations[0].value)
        << "both selectors share the values";
    ASSERT_NE(sheet->byTag("panel"), nullptr);
    EXPECT_EQ(sheet->byTag("panel")->front(), &sheet->rules()[0]);
    EXPECT_EQ(sheet->byClass("a")->front(), &sheet->rules()[1]);
    ASSERT_EQ(sheet->universal().size(), 1u);
    EXPECT_EQ(sheet->universal()[0]->selector->text(), "*");
    EXPECT_EQ(sheet->byClass("b")->front()->selector->text(), "*.b");
    EXPECT_EQ(sheet->byTag("*"), nullptr);
    EXPECT_EQ(sheet->byName("n")->size(), 1u);
    ASSERT_EQ(sheet->roots().size(), 1u);
    EXPECT_EQ(sheet->byTag("r")->size(), 1u);
    EXPECT_EQ(sheet->byText(".p .q > r")->size(), 1u);
    EXPECT_TRUE(log.hasError("[s.css] Unsupported rule type 'font-face'"));
}

TEST(StyleSheet, MediaQueriesFollowTheThemeAndTheScreen) {
    StylePackContext pack(themePack);
    StyleSheet store;
    store.loadThemes();
    RuleSet* sheet = store.loadFromData(
        "screen.css",
        "@media (min-width: 800px) and (max-width: 1200) { .s { wide: yes; } }\n"
        "@media not screen and (platform: web_mobile) { .s { desktop: yes; } }\n"
        "@media (platform: web_mobile) { .s { mobile: yes; } }\n"
        "@media (unknown-feature: 1) and (theme: white) { .s { whiteOnly: yes; } }\n"
        "@media (min-aspect-ratio: 4/3), (portrait-mode: TRUE) { .s { shape: yes; } }\n"
        "@media (min-scale: 0.5) and (touch: false) and (pointer: true) { .s { scaled: yes; } }");
    ASSERT_NE(sheet, nullptr);
    int emitted = 0;
    auto connection = store.mediaChanged.connect([&] { ++emitted; });
    // The process's screen description, put back afterwards.
    MVScreen& screen = *MVScreen::instance();
    const MVScreen saved = screen;
    screen.m_uiScale = 1.0f;
    screen.m_dpiFactor = 1.0f;
    screen.setSize(1600, 900, 0, false);

    TestStyleElement element("panel", "", "s t");
    EXPECT_TRUE(store.updateMedia());
    EXPECT_EQ(emitted, 1);
    DeclarationList first = cascade({sheet, store.globalSheet(), store.themeSheet()}, element);
    EXPECT_EQ(valueOf(first, "wide"), "<none>");
    EXPECT_EQ(valueOf(first, "desktop"), "yes");
    EXPECT_EQ(valueOf(first, "mobile"), "<none>");
    EXPECT_EQ(valueOf(first, "whiteOnly"), "<none>");
    EXPECT_EQ(valueOf(first, "shape"), "<none>")
        << "a ratio reads as its first number: 16/9 is not at least 4";
    EXPECT_EQ(valueOf(first, "scaled"), "yes");
    EXPECT_EQ(valueOf(first, "who"), "blue");

    EXPECT_FALSE(store.updateMedia()) << "nothing changed";
    EXPECT_EQ(emitted, 1);

    screen.m_uiScale = 0.25f;
    screen.setSize(4096, 3072, 0, false);
    screen.m_portrait = true;
    store.setTouchInput(true);
    store.selectTheme("white");
    EXPECT_TRUE(store.updateMedia());
    EXPECT_EQ(emitted, 2);
    DeclarationList second = cascade({sheet, store.globalSheet(), store.themeSheet()}, element);
    EXPECT_EQ(valueOf(second, "wide"), "yes");
    EXPECT_EQ(valueOf(second, "whiteOnly"), "yes");
    EXPECT_EQ(valueOf(second, "shape"), "yes") << "portrait";
    EXPECT_EQ(valueOf(second, "scaled"), "<none>");
    EXPECT_EQ(valueOf(second, "who"), "white-media") << "the global sheet beats the theme sheet";
    screen = saved;
}

TEST(StyleSheet, CascadeOrdersSheetsThenSpecificityThenSourceOrder) {
    StyleSheet store;
    RuleSet* theme = store.loadFromData("theme.css", ".x { alpha: 0.1; deep: theme; }");
    RuleSet* global = store.loadFromData(
        "global.css", ".outer .x { alpha: 0.9; color: #11223344; }\n"
                      "button.x { alpha: 0.5; }\n.x { alpha: 0.7; }\n.x { alpha: 0.6; margin: 1; }\n"
                      ".x { class: clickable; }");
    RuleSet* element = store.loadFromData("element.css", ".x { marginLeft: 4; }");
    RuleSet* inner = store.loadFromData("inner.css", ".x { color: red; }");

    TestStyleElement root("panel", "", "outer");
    auto& button = root.add("button", "", "x");
    auto& panel = root.add("panel", "", "x");

    const DeclarationList onButton = cascade({inner, element, global, theme}, button);
    EXPECT_EQ(valueOf(onButton, "alpha"), "0.9") << "two classes beat a tag with a class";
    EXPECT_EQ(valueOf(onButton, "color"), "red") << "an inner sheet beats any specificity";
    EXPECT_EQ(valueOf(onButton, "deep"), "theme");
    EXPECT_TRUE(onButton.hasAlpha());
    // The list is in precedence order: the inner sheet's pair first.
    EXPECT_EQ(onButton.pairs().front().first, "color");

    TestStyleElement lone("panel", "", "x");
    const DeclarationList onLone = cascade({global}, lone);
    EXPECT_EQ(valueOf(onLone, "alpha"), "0.6") << "the later of equal rules";
    EXPECT_EQ(valueOf(onLone, "class"), "clickable");
    EXPECT_EQ(valueOf(cascade({global}, panel), "alpha"), "0.9");
}

TEST(StyleSheet, IncludeRuleBringsInNamedRulesAtItsPlace) {
    StyleSheet store;
    RuleSet* sheet = store.loadFromData(
        "brand.css", ".btn_accent { color: accent; alpha: 0.2; cursor: pointer; }\n"
                     ".clickable_element { cursor: hand; }\n"
                     ".own_last { includeRule: '.btn_accent'; color: own; }\n"
                     ".own_first { color: own; includeRule: '.btn_accent'; }\n"
                     ".two { includeRule: '.btn_accent'; includeRule: '.clickable_element'; }\n"
                     "@media (theme: white) { .white_only { bg: white; } }\n"
                     ".gated { includeRule: '.white_only'; bg: plain; }\n"
                     ".nothing { includeRule: '.no_such_rule'; a: b; }\n"
                     ".self { includeRule: '.self'; z: 1; }\n"
                     ".twice { includeRule: '.twice'; includeRule: '.twice'; q: 1; }");
    ASSERT_NE(sheet, nullptr);
    auto pairsFor = [&](const std::string& styleClass) {
        TestStyleElement element("panel", "", styleClass);
        return cascade({sheet}, element);
    };
    EXPECT_EQ(valueOf(pairsFor("own_last"), "color"), "own");
    EXPECT_EQ(valueOf(pairsFor("own_first"), "color"), "accent");
    EXPECT_EQ(valueOf(pairsFor("own_first"), "alpha"), "0.2");
    EXPECT_EQ(valueOf(pairsFor("two"), "cursor"), "hand") << "the later includeRule wins";
    EXPECT_EQ(valueOf(pairsFor("gated"), "bg"), "plain") << "a rule whose query does not hold is skipped";
    EXPECT_EQ(valueOf(pairsFor("nothing"), "a"), "b");
    test::LogCapture log;
    EXPECT_EQ(valueOf(pairsFor("self"), "z"), "1");
    EXPECT_EQ(valueOf(pairsFor("twice"), "q"), "1") << "a rule including itself twice ends at once";
    EXPECT_TRUE(log.hasError("Style sheets refer to '.self' through itself"));
}

TEST(StyleSheet, NamedRulesGiveAttributeText) {
    StylePackContext pack(themePack);
    StyleSheet store;
    store.loadThemes();
    RuleSet* black = store.findThemeSheet("black");
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->namedRulesText(nullptr, ".backgroundStyle"),
              "bg=black;shader=coloradd;color=010102;shader=override;")
        << "lowest precedence first, the colour without its #";
    EXPECT_EQ(black->namedRulesText(nullptr, ".plotFrontBackgroundStyle"),
              "bg=black;shader=coloradd;color=010102;shader=override;alpha=0.7;");
    EXPECT_EQ(black->namedRulesText(nullptr, ".none"), "");
    ASSERT_TRUE(black->findVariable("white"));
}

TEST(StyleSheet, MalformedSheetsLogTheirErrorsAndKeepTheRest) {
    StyleSheet store;
    test::LogCapture log;
    RuleSet* sheet = store.loadFromData("bad.css", ".a { focusBg: ; alpha: 0.5 }\n"
                                                   "#1bad { x: y }\n"
                                                   ".b { c: 1 # 2; }\n"
                                                   ".c { d: e }\n"
                                                   ".d { f: g");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(log.hasLine("[bad.css] Style parsing error 1: Invalid declaration"));
    EXPECT_TRUE(log.hasLine("[bad.css] Style parsing error 2: Invalid selector"));
    EXPECT_TRUE(log.hasLine("[bad.css] Style parsing error 3: Invalid declaration"));
    EXPECT_TRUE(log.hasLine("[bad.css] Style parsing error 5: Unexpected end of style sheet"));
    TestStyleElement element("panel", "", "a b c d");
    const DeclarationList list = cascade({sheet}, element);
    EXPECT_EQ(valueOf(list, "alpha"), "0.5");
    EXPECT_EQ(valueOf(list, "d"), "e");
    EXPECT_EQ(valueOf(list, "f"), "g") << "the cut-off last rule keeps what it read";
}

TEST(StyleSheet, ASheetNestedTooDeepLosesOnlyThatConstructAndLoadsOnce) {
    std::string deepValue;
    std::string deepSelector = ".x";
    for (int i = 0; i < 1200; ++i) {
        deepValue = "f(" + deepValue + ")";
        deepSelector += ":not(";
    }
    deepSelector += ".y" + std::string(1200, ')');
    StylePackContext pack(
        {{"styles/deep.css", ".before { a: 1; }\n" + deepSelector + " { lost: 1; }\n" +
                                 ".mid { b: 2; v: " + deepValue + "; c: 3; }\n" + ".after { d: 4; }"}});
    StyleSheet store;
    test::LogCapture log;
    RuleSet* sheet = store.elementSheet("styles/deep.css");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[styles/deep.css] Style parsing error 2: Nesting deeper than 1000 levels",
                               "[styles/deep.css] Style parsing error 3: Nesting deeper than 1000 levels"}));
    TestStyleElement element("panel", "", "before x y mid after");
    const DeclarationList list = cascade({sheet}, element);
    EXPECT_EQ(valueOf(list, "a"), "1");
    EXPECT_EQ(valueOf(list, "lost"), "<none>");
    EXPECT_EQ(valueOf(list, "b"), "2");
    EXPECT_EQ(valueOf(list, "v"), "<none>");
    EXPECT_EQ(valueOf(list, "c"), "3");
    EXPECT_EQ(valueOf(list, "d"), "4");

    log.clear();
    EXPECT_EQ(store.elementSheet("styles/deep.css"), sheet) << "the next restyle finds the parsed sheet";
    EXPECT_TRUE(log.lines().empty()) << "and parses nothing again";
}
