#include "engine/ui/styles/StyleContext.h"

#include "engine/base/Logger.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleValue.h"

namespace F2::ui::styles {

StyleContext& StyleContext::acquire(StyleContextPool& pool) {
    if (pool.m_free.empty())
        return pool.m_all.emplace_back();
    StyleContext* context = pool.m_free.back();
    pool.m_free.pop_back();
    return *context;
}

void StyleContext::release(StyleContextPool& pool, StyleContext& context) {
    context.ancestorSheets.clear();
    pool.m_free.push_back(&context);
}

bool StyleContext::pushScope(RuleSet* sheet) {
    if (!sheet)
        return false;
    scopes.push_back(sheet);
    return true;
}

void StyleContext::popScope() {
    if (!scopes.empty())
        scopes.pop_back();
}

// Variables and included rules may refer to each other; a chain that comes back to itself is cut here
// instead of recursing without end.
bool StyleContext::enterNesting(const std::string& what) {
    if (m_nesting >= maximumNesting) {
        getLogger().error("Style sheets refer to '{}' through itself", what);
        return false;
    }
    ++m_nesting;
    return true;
}

std::optional<std::string> StyleContext::resolveVariable(const std::string& name) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        StyleValue* value = (*it)->findVariable(name);
        if (!value)
            continue;
        if (!enterNesting(name))
            return std::nullopt;
        std::string text = value->evaluate(this);
        --m_nesting;
        return text;
    }
    return std::nullopt;
}

void StyleContext::matchElement(IStyleElement& element, DeclarationList& list) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        (*it)->matchElement(this, element, list);
}

void StyleContext::applyNamedRules(const std::string& selectorText, DeclarationList& list) {
    if (!enterNesting(selectorText))
        return;
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        (*it)->applyNamedRules(this, selectorText, list);
    --m_nesting;
}

std::string StyleContext::namedRulesText(const std::string& selectorText) {
    if (!enterNesting(selectorText))
        return {};
    std::string text;
    for (RuleSet* scope : scopes)
        text += scope->namedRulesText(this, selectorText);
    --m_nesting;
    return text;
}

} // namespace F2::ui::styles
