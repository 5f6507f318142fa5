#include "engine/ui/styles/RuleSet.h"

#include "engine/ui/markup/ArenaNodeAllocator.h"
#include "engine/ui/styles/DeclarationList.h"
#include "engine/ui/styles/IStyleElement.h"
#include "engine/ui/styles/KatanaTypes.h"
#include "engine/ui/styles/StyleContext.h"

#include <algorithm>
#include <set>

namespace F2::ui::styles {

namespace {

// Higher specificity first; for equal specificity the rule written later first.
struct ByPrecedence {
    bool operator()(const Rule* a, const Rule* b) const {
        const std::uint32_t left = a->selector->specificity();
        const std::uint32_t right = b->selector->specificity();
        if (left != right)
            return left > right;
        return a->index > b->index;
    }
};

// The ordered set lives in an arena of the operation's frame: one block for typical sizes, dropped at once.
using PrecedenceSet = std::set<const Rule*, ByPrecedence, ArenaStlAllocator<const Rule*>>;

void addCandidates(PrecedenceSet& set, const std::vector<Rule*>* rules, IStyleElement& element) {
    if (!rules)
        return;
    for (const Rule* rule : *rules) {
        if (rule->selector->matches(element, false))
            set.insert(rule);
    }
}

} // namespace

RuleSet::RuleSet()
    : m_defaultScopes{this} {}

const std::vector<Rule*>* RuleSet::lookup(const Index& index, std::string_view key) {
    auto found = index.find(key);
    return found == index.end() ? nullptr : &found->second;
}

StyleContext* RuleSet::defaultContext(StyleContext* given, StyleContext& local) {
    if (given)
        return given;
    local.scopes = m_defaultScopes;
    return &local;
}

void RuleSet::addStyleRule(const katana_style_rule& parsed, const MediaQuery* query) {
    std::vector<Rule::Declaration> declarations;
    if (const katana_array* parsedDeclarations = parsed.declarations) {
        for (unsigned int i = 0; i < parsedDeclarations->length; ++i) {
            const auto* declaration = static_cast<const katana_declaration*>(parsedDeclarations->data[i]);
            StyleValue& value = m_values.emplace_back();
            value.compile(declaration->values);
            declarations.push_back({declaration->property ? declaration->property : "", &value});
        }
    }
    std::reverse(declarations.begin(), declarations.end());
    if (!parsed.selectors)
        return;
    for (unsigned int i = 0; i < parsed.selectors->length; ++i) {
        Rule& rule = m_rules.emplace_back();
        rule.index = static_cast<std::int32_t>(m_rules.size() - 1);
        rule.selector = Selector::fromParsed(*static_cast<const katana_selector*>(parsed.selectors->data[i]));
        rule.declarations = declarations;
        rule.mediaQuery = query;
        const Selector& selector = *rule.selector;
        const bool tag = selector.hasTag() && selector.tag().view() != "*";
        if (tag)
            m_byTag[selector.tag().str()].push_back(&rule);
        if (selector.hasClass())
            m_byClass[selector.styleClass().str()].push_back(&rule);
        if (selector.hasId())
            m_byName[selector.id().str()].push_back(&rule);
        const bool root = selector.isRoot();
        if (root)
            m_roots.push_back(&rule);
        if (!tag && !selector.hasClass() && !selector.hasId() && !root)
            m_universal.push_back(&rule);
        m_byText[selector.text()].push_back(&rule);
    }
}

MediaQuery* RuleSet::addMediaQuery(const katana_array* medias) {
    return &m_mediaQueries.emplace_back(medias);
}

void RuleSet::finishLoading() {
    std::reverse(m_roots.begin(), m_roots.end());
}

StyleValue* RuleSet::findVariable(const std::string& name) const {
    for (const Rule* root : m_roots) {
        if (StyleValue* value = root->findDeclaration(name))
            return value;
    }
    return nullptr;
}

void RuleSet::matchElement(StyleContext* context, IStyleElement& element, DeclarationList& list) {
    StyleContext local;
    StyleContext* in = defaultContext(context, local);
    ArenaNodeAllocator nodes;
    PrecedenceSet matched{ArenaStlAllocator<const Rule*>(nodes)};
    addCandidates(matched, byTag(element.typeName().view()), element);
    if (!element.name().empty())
        addCandidates(matched, byName(element.name().view()), element);
    if (!element.className().empty())
        addCandidates(matched, byClass(element.className().view()), element);
    for (const InternedName& styleClass : element.styleClasses())
        addCandidates(matched, byClass(styleClass.view()), element);
    addCandidates(matched, &m_universal, element);
    for (const Rule* rule : matched)
        rule->apply(*in, list);
}

void RuleSet::applyNamedRules(StyleContext* context, const std::string& selectorText, DeclarationList& list) {
    const std::vector<Rule*>* named = byText(selectorText);
    if (!named)
        return;
    StyleContext local;
    StyleContext* in = defaultContext(context, local);
    ArenaNodeAllocator nodes;
    PrecedenceSet ordered(named->begin(), named->end(), ArenaStlAllocator<const Rule*>(nodes));
    for (const Rule* rule : ordered)
        rule->apply(*in, list);
}

std::string RuleSet::namedRulesText(StyleContext* context, const std::string& selectorText) {
    const std::vector<Rule*>* named = byText(selectorText);
    if (!named)
        return {};
    StyleContext local;
    StyleContext* in = defaultContext(context, local);
    ArenaNodeAllocator nodes;
    PrecedenceSet ordered(named->begin(), named->end(), ArenaStlAllocator<const Rule*>(nodes));
    std::string text;
    for (const Rule* rule : ordered)
        text = rule->toText(*in) + text;
    return text;
}

} // namespace F2::ui::styles
