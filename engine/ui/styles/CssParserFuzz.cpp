// libFuzzer entry for the CSS scanner and parser and what the store builds from them; built by the ZR_FUZZ
// build (tools/fuzz.sh).
#include "engine/base/Logger.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/styles/KatanaParser.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/Selector.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/styles/testing/TestStyleElement.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace F2::ui::styles;
using F2::ui::styles::testing::TestStyleElement;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The parser reports unknown units on standard output and the store logs every error; neither helps here.
    F2::setLogLevel(spdlog::level::off);
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // One of the part modes, chosen by the first byte; the whole-sheet mode runs through the store below.
    if (size > 0) {
        const auto mode = static_cast<KatanaParserMode>(1 + data[0] % 7);
        katana_release_output(katana_parse_text(text.data() + 1, text.size() - 1, mode));
    }
    parseCssValue(text.data(), text.size());
    if (auto selector = Selector::parse(text)) {
        TestStyleElement lone("panel");
        selector->matches(lone, true);
    }

    StyleSheet store;
    RuleSet* sheet = store.loadFromData("fuzz.css", text);
    if (!sheet)
        return 0;
    store.updateMedia();

    TestStyleElement root("panel", "root", "a b");
    auto& child = root.add("button", "x", "c").withState(IStyleElement::Hovered | IStyleElement::HeaderRow);
    child.add("panel").withAttribute("isVisible", "true");
    root.add("view_tree_row", "", "a").withClassName("b");
    std::vector<TestStyleElement*> elements;
    root.collect(elements);

    StyleContext context;
    context.pushScope(sheet);
    for (TestStyleElement* element : elements) {
        DeclarationList list;
        context.matchElement(*element, list);
    }
    for (const Rule& rule : sheet->rules()) {
        rule.toText(context);
        for (const Rule::Declaration& declaration : rule.declarations)
            declaration.value->evaluate(&context);
    }
    return 0;
}
