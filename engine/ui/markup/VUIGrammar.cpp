#include "engine/ui/markup/VUIGrammar.h"

#include "engine/ui/markup/VUIScannerState.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <fmt/format.h>
#include <map>
#include <utility>

namespace F2 {

namespace {

using G = VUIGrammar;

constexpr std::int32_t PARAMS = VUI_TOKEN_PARAMS;
constexpr std::int32_t SEMICOLON = VUI_TOKEN_SEMICOLON;
constexpr std::int32_t IDENTIFIER = VUI_TOKEN_IDENTIFIER;
constexpr std::int32_t EQUALS = VUI_TOKEN_EQUALS;
constexpr std::int32_t TEXT = VUI_TOKEN_TEXT;
constexpr std::int32_t PLACEHOLDER = VUI_TOKEN_TEMPLATE_PLACEHOLDER;
constexpr std::int32_t BINDING_START = VUI_TOKEN_BINDING_START;
constexpr std::int32_t BINDING_END = VUI_TOKEN_BINDING_END;
constexpr std::int32_t LBRACKET = VUI_TOKEN_LBRACKET;
constexpr std::int32_t COL_INDEX = VUI_TOKEN_COL_INDEX;
constexpr std::int32_t RBRACKET = VUI_TOKEN_RBRACKET;
constexpr std::int32_t COL_NAME = VUI_TOKEN_COL_NAME;
constexpr std::int32_t LPAREN = VUI_TOKEN_LPAREN;
constexpr std::int32_t RPAREN = VUI_TOKEN_RPAREN;
constexpr std::int32_t LBRACE = VUI_TOKEN_LBRACE;
constexpr std::int32_t RBRACE = VUI_TOKEN_RBRACE;
constexpr std::int32_t CONTENT = VUI_TOKEN_CONTENT;
constexpr std::int32_t INSTANTIATION = VUI_TOKEN_INSTANTIATION_IDENTIFIER;
constexpr std::int32_t VERTICAL_LINE = VUI_TOKEN_VERTICAL_LINE;
constexpr std::int32_t TEMPLATE = VUI_TOKEN_TEMPLATE;

// In the order the parser's actions number them.
constexpr G::Rule rules[G::ruleCount + 1] = {
    {G::SymVui, 1, {G::SymAttributesList}},
    {G::SymVui, 1, {G::SymRootElementsList}},
    {G::SymVui, 1, {G::SymTemplatesList}},
    {G::SymAttributesList, 1, {G::SymAttribute}},
    {G::SymAttributesList, 1, {PARAMS}},
    {G::SymAttributesList, 3, {G::SymAttributesList, SEMICOLON, G::SymAttribute}},
    {G::SymAttributesList, 3, {G::SymAttributesList, SEMICOLON, PARAMS}},
    {G::SymAttribute, 3, {IDENTIFIER, EQUALS, G::SymAttributeValue}},
    {G::SymAttribute, 0, {}},
    {G::SymAttributeValue, 2, {G::SymAttributeValue, TEXT}},
    {G::SymAttributeValue, 2, {G::SymAttributeValue, G::SymAttributeBinding}},
    {G::SymAttributeValue, 2, {G::SymAttributeValue, PLACEHOLDER}},
    {G::SymAttributeValue, 0, {}},
    {G::SymAttributeBinding, 3, {BINDING_START, IDENTIFIER, BINDING_END}},
    {G::SymAttributeBinding, 5, {BINDING_START, LBRACKET, COL_INDEX, RBRACKET, BINDING_END}},
    {G::SymAttributeBinding, 5, {BINDING_START, LBRACKET, COL_NAME, RBRACKET, BINDING_END}},
    {G::SymAttributeBinding, 6, {BINDING_START, LBRACKET, COL_INDEX, RBRACKET, IDENTIFIER, BINDING_END}},
    {G::SymAttributeBinding, 6, {BINDING_START, LBRACKET, COL_NAME, RBRACKET, IDENTIFIER, BINDING_END}},
    {G::SymAttributeBinding, 3, {BINDING_START, PLACEHOLDER, BINDING_END}},
    {G::SymAttributeBinding, 5, {BINDING_START, LBRACKET, PLACEHOLDER, RBRACKET, BINDING_END}},
    {G::SymAttributeBinding, 6, {BINDING_START, LBRACKET, PLACEHOLDER, RBRACKET, IDENTIFIER, BINDING_END}},
    {G::SymAttributeBinding, 6, {BINDING_START, LBRACKET, PLACEHOLDER, RBRACKET, PLACEHOLDER, BINDING_END}},
    {G::SymAttributeBinding, 6, {BINDING_START, LBRACKET, COL_INDEX, RBRACKET, PLACEHOLDER, BINDING_END}},
    {G::SymAttributeBinding, 6, {BINDING_START, LBRACKET, COL_NAME, RBRACKET, PLACEHOLDER, BINDING_END}},
    {G::SymUiElement,
     8,
     {IDENTIFIER, LPAREN, G::SymUiElementName, RPAREN, G::SymAttributesList, LBRACE, G::SymUiElementList,
      RBRACE}},
    {G::SymUiElementName, 1, {IDENTIFIER}},
    {G::SymUiElementName, 1, {PLACEHOLDER}},
    {G::SymUiElementName, 0, {}},
    {G::SymUiElementList, 2, {G::SymUiElementList, G::SymUiElement}},
    {G::SymUiElementList, 2, {G::SymUiElementList, G::SymTemplateInstance}},
    {G::SymUiElementList, 2, {G::SymUiElementList, CONTENT}},
    {G::SymUiElementList, 2, {G::SymUiElementList, SEMICOLON}},
    {G::SymUiElementList, 0, {}},
    {G::SymTemplateInstance,
     8,
     {INSTANTIATION, LPAREN, G::SymUiTemplateAttrsList, RPAREN, G::SymAttributesList, LBRACE,
      G::SymUiElementList, RBRACE}},
    {G::SymUiTemplateAttrsList, 1, {TEXT}},
    {G::SymUiTemplateAttrsList, 3, {G::SymUiTemplateAttrsList, VERTICAL_LINE, TEXT}},
    {G::SymUiTemplateAttrsList, 2, {G::SymUiTemplateAttrsList, VERTICAL_LINE}},
    {G::SymUiTemplateAttrsList, 0, {}},
    {G::SymTemplatesList, 2, {G::SymTemplatesList, G::SymTemplate}},
    {G::SymTemplatesList, 1, {G::SymTemplate}},
    {G::SymTemplate,
     8,
     {TEMPLATE, IDENTIFIER, LPAREN, RPAREN, G::SymAttributesList, LBRACE, G::SymUiElementList, RBRACE}},
    {G::SymRootElementsList, 1, {G::SymUiElement}},
    {G::SymRootElementsList, 1, {G::SymTemplateInstance}},
    {G::SymRootElementsList, 2, {G::SymRootElementsList, G::SymUiElement}},
    {G::SymRootElementsList, 2, {G::SymRootElementsList, G::SymTemplateInstance}},
    {G::SymRootElementsList, 2, {G::SymRootElementsList, SEMICOLON}},
    // The augmented start: accepting means reducing by it at the end of the input.
    {G::SymbolCount, 1, {G::SymVui}},
};
constexpr std::int32_t startRule = G::ruleCount;

constexpr const char* symbolNames[G::SymbolCount] = {
    "$",
    "PARAMS",
    "SEMICOLON",
    "IDENTIFIER",
    "EQUALS",
    "TEXT",
    "TEMPLATE_PLACEHOLDER",
    "BINDING_START",
    "BINDING_END",
    "LBRACKET",
    "COL_INDEX",
    "RBRACKET",
    "COL_NAME",
    "LPAREN",
    "RPAREN",
    "LBRACE",
    "RBRACE",
    "CONTENT",
    "INSTANTIATION_IDENTIFIER",
    "VERTICAL_LINE",
    "TEMPLATE",
    "vui",
    "attributes_list",
    "root_elements_list",
    "templates_list",
    "attribute",
    "attribute_value",
    "attribute_binding",
    "ui_element",
    "ui_element_name",
    "ui_element_list",
    "template_instance",
    "ui_template_attrs_list",
    "template",
};

using Lookahead = std::bitset<vuiTerminalCount>;
// (rule, dot)
using Core = std::pair<std::int32_t, std::int32_t>;

bool isTerminal(std::int32_t symbol) {
    return symbol < vuiTerminalCount;
}

struct FirstSets {
    std::vector<bool> nullable = std::vector<bool>(G::SymbolCount + 1, false);
    std::vector<Lookahead> first = std::vector<Lookahead>(G::SymbolCount + 1);

    FirstSets() {
        for (bool changed = true; changed;) {
            changed = false;
            for (const G::Rule& r : rules) {
                bool allNullable = true;
                Lookahead gathered = first[r.lhs];
                for (std::int32_t i = 0; i < r.length && allNullable; ++i) {
                    const std::int32_t s = r.rhs[i];
                    if (isTerminal(s)) {
                        gathered.set(s);
                        allNullable = false;
                    } else {
                        gathered |= first[s];
                        allNullable = nullable[s];
                    }
                }
                if (gathered != first[r.lhs]) {
                    first[r.lhs] = gathered;
                    changed = true;
                }
                if (allNullable && !nullable[r.lhs]) {
                    nullable[r.lhs] = true;
                    changed = true;
                }
            }
        }
    }

    // FIRST of rhs[from..] followed by the given lookaheads.
    Lookahead of(const G::Rule& r, std::int32_t from, const Lookahead& follow) const {
        Lookahead result;
        for (std::int32_t i = from; i < r.length; ++i) {
            const std::int32_t s = r.rhs[i];
            if (isTerminal(s)) {
                result.set(s);
                return result;
            }
            result |= first[s];
            if (!nullable[s])
                return result;
        }
        return result | follow;
    }
};

// The closure of a kernel with its lookaheads: every item of the state.
std::map<Core, Lookahead> closure(const std::map<Core, Lookahead>& kernel, const FirstSets& sets) {
    std::map<Core, Lookahead> items = kernel;
    std::deque<Core> work;
    for (const auto& entry : kernel)
        work.push_back(entry.first);
    while (!work.empty()) {
        const Core item = work.front();
        work.pop_front();
        const G::Rule& r = rules[item.first];
        if (item.second >= r.length || isTerminal(r.rhs[item.second]))
            continue;
        const Lookahead follow = sets.of(r, item.second + 1, items[item]);
        for (std::int32_t p = 0; p <= G::ruleCount; ++p) {
            if (rules[p].lhs != r.rhs[item.second])
                continue;
            auto [target, inserted] = items.try_emplace(Core{p, 0});
            const Lookahead merged = target->second | follow;
            if (inserted || merged != target->second) {
                target->second = merged;
                work.push_back({p, 0});
            }
        }
    }
    return items;
}

} // namespace

const VUIGrammar& VUIGrammar::instance() {
    static const VUIGrammar grammar;
    return grammar;
}

const VUIGrammar::Rule& VUIGrammar::rule(std::int32_t index) {
    return rules[index];
}

const char* VUIGrammar::symbolName(std::int32_t symbol) {
    return symbol >= 0 && symbol < SymbolCount ? symbolNames[symbol] : "?";
}

VUIGrammar::Action VUIGrammar::action(std::int32_t state, std::int32_t terminal) const {
    if (state < 0 || state >= stateCount() || terminal < 0 || terminal >= vuiTerminalCount)
        return {};
    return m_actions[state][terminal];
}

std::int32_t VUIGrammar::gotoState(std::int32_t state, std::int32_t nonterminal) const {
    if (state < 0 || state >= stateCount() || nonterminal < vuiTerminalCount || nonterminal >= SymbolCount)
        return -1;
    return m_gotos[state][nonterminal - vuiTerminalCount];
}

// LALR(1) by propagation over the LR(0) automaton: the kernels' lookaheads grow until nothing changes.
VUIGrammar::VUIGrammar() {
    const FirstSets sets;
    std::vector<std::map<Core, Lookahead>> kernels;
    std::map<std::vector<Core>, std::int32_t> stateOfKernel;
    std::vector<std::map<std::int32_t, std::int32_t>> transitions;

    auto kernelKey = [](const std::map<Core, Lookahead>& kernel) {
        std::vector<Core> key;
        for (const auto& entry : kernel)
            key.push_back(entry.first);
        return key;
    };
    auto addState = [&](std::map<Core, Lookahead> kernel) {
        const auto key = kernelKey(kernel);
        if (auto found = stateOfKernel.find(key); found != stateOfKernel.end())
            return found->second;
        const auto index = static_cast<std::int32_t>(kernels.size());
        stateOfKernel.emplace(key, index);
        kernels.push_back(std::move(kernel));
        transitions.emplace_back();
        return index;
    };

    Lookahead end;
    end.set(VUI_TOKEN_EOF);
    addState({{{startRule, 0}, end}});
    // LR(0) states and their transitions.
    for (std::size_t s = 0; s < kernels.size(); ++s) {
        const auto items = closure(kernels[s], sets);
        std::map<std::int32_t, std::map<Core, Lookahead>> next;
        for (const auto& [item, lookahead] : items) {
            const Rule& r = rules[item.first];
            if (item.second < r.length)
                next[r.rhs[item.second]][{item.first, item.second + 1}];
        }
        for (auto& [symbol, kernel] : next)
            transitions[s][symbol] = addState(std::move(kernel));
    }
    // Lookaheads flow along the transitions until they settle.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = 0; s < kernels.size(); ++s) {
            for (const auto& [item, lookahead] : closure(kernels[s], sets)) {
                const Rule& r = rules[item.first];
                if (item.second >= r.length)
                    continue;
                Lookahead& target =
                    kernels[transitions[s][r.rhs[item.second]]][{item.first, item.second + 1}];
                if ((target | lookahead) != target) {
                    target |= lookahead;
                    changed = true;
                }
            }
        }
    }

    m_actions.assign(kernels.size(), std::vector<Action>(vuiTerminalCount));
    m_gotos.assign(kernels.size(), std::vector<std::int32_t>(SymbolCount - vuiTerminalCount, -1));
    for (std::size_t s = 0; s < kernels.size(); ++s) {
        auto& actions = m_actions[s];
        for (const auto& [symbol, target] : transitions[s]) {
            if (isTerminal(symbol))
                actions[symbol] = {ActionKind::Shift, target};
            else
                m_gotos[s][symbol - vuiTerminalCount] = target;
        }
        std::map<std::int32_t, std::int32_t> reduceCounts;
        for (const auto& [item, lookahead] : closure(kernels[s], sets)) {
            if (item.second < rules[item.first].length)
                continue;
            for (std::int32_t t = 0; t < vuiTerminalCount; ++t) {
                if (!lookahead.test(t))
                    continue;
                const Action wanted = item.first == startRule ? Action{ActionKind::Accept, 0}
                                                              : Action{ActionKind::Reduce, item.first};
                if (actions[t].kind != ActionKind::Error) {
                    m_conflicts.push_back(fmt::format("state {} on {}: rule {} against action {}/{}", s,
                                                      symbolNames[t], item.first, int(actions[t].kind),
                                                      actions[t].value));
                    continue;
                }
                actions[t] = wanted;
                if (wanted.kind == ActionKind::Reduce)
                    ++reduceCounts[item.first];
            }
        }
        // The default reduction: the most frequent rule (the lower number on a tie) for every other token.
        std::int32_t best = -1;
        std::int32_t bestCount = 0;
        for (const auto& [ruleIndex, count] : reduceCounts) {
            if (count > bestCount) {
                best = ruleIndex;
                bestCount = count;
            }
        }
        if (best >= 0) {
            for (Action& action : actions) {
                if (action.kind == ActionKind::Error)
                    action = {ActionKind::Reduce, best};
            }
        }
    }
}

} // namespace F2
