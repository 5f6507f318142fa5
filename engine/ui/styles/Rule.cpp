#include "engine/ui/styles/Rule.h"

#include "engine/ui/styles/DeclarationList.h"
#include "engine/ui/styles/MediaQuery.h"
#include "engine/ui/styles/StyleContext.h"
#include "engine/ui/styles/StyleValue.h"

#include <fmt/format.h>

namespace F2::ui::styles {

namespace {

constexpr const char* includeRuleName = "includeRule";

} // namespace

void Rule::apply(StyleContext& context, DeclarationList& list) const {
    if (mediaQuery && !mediaQuery->matched())
        return;
    for (const Declaration& declaration : declarations) {
        if (declaration.name == includeRuleName)
            context.applyNamedRules(declaration.value->evaluate(&context), list);
        else
            list.add(declaration.name, declaration.value->evaluate(&context));
    }
}

std::string Rule::toText(StyleContext& context) const {
    std::string text;
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it) {
        if (it->name == includeRuleName) {
            text += context.namedRulesText(it->value->evaluate(&context));
            continue;
        }
        std::string value = it->value->evaluate(&context);
        if (!value.empty() && value.front() == '#')
            value.erase(0, 1);
        text += fmt::format("{}={};", it->name, value);
    }
    return text;
}

StyleValue* Rule::findDeclaration(const std::string& name) const {
    for (const Declaration& declaration : declarations) {
        if (declaration.name == name)
            return declaration.value;
    }
    return nullptr;
}

} // namespace F2::ui::styles
