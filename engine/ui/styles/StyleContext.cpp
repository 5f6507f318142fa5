#include "engine/ui/styles/StyleContext.h"

#include "engine/base/Logger.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleValue.h"

#include <algorithm>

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

// Variables and included rules may refer to each other; a chain that comes back to itself is cut instead
// of recursing without end.
bool StyleContext::enterNesting(std::string key, const std::string& shown) {
    if (m_inProgress.size() >= maximumNesting ||
        std::find(m_inProgress.begin(), m_inProgress.end(), key) != m_inProgress.end()) {
        getLogger().error("Style sheets refer to '{}' through itself", shown);
        return false;
    }
    m_inProgress.push_back(std::move(key));
    return true;
}

std::optional<std::string> StyleContext::resolveVariable(const std::string& name) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        StyleValue* value = (*it)->findVariable(name);
        if (!value)
            continue;
        if (!enterNesting("var " + name, name))
            return std::nullopt;
        std::string text = value->evaluate(this);
        leaveNesting();
        return text;
    }
    return std::nullopt;
}

void StyleContext::matchElement(IStyleElement& element, DeclarationList& list) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        (*it)->matchElement(this, element, list);
}

void StyleContext::applyNamedRules(const std::string& selectorText, DeclarationList& list) {
    if (!enterNesting("rule " + selectorText, selectorText))
        return;
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        (*it)->applyNamedRules(this, selectorText, list);
    leaveNesting();
}

std::string StyleContext::namedRulesText(const std::string& selectorText) {
    if (!enterNesting("text " + selectorText, selectorText))
        return {};
    std::string text;
    for (RuleSet* scope : scopes)
        text += scope->namedRulesText(this, selectorText);
    leaveNesting();
    return text;
}

} // namespace F2::ui::styles
