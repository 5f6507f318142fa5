#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// The layout grammar and its LALR(1) tables. The tables are worked out from the rules on first use, with
// default reductions: a state reduces by its most frequent rule for every lookahead it has no other action
// for, so an error may be found after such reductions.
class VUIGrammar {
public:
    // Symbols: the terminals 0-20 ("$" first), then the nonterminals.
    enum Nonterminal : std::int32_t {
        SymVui = 21,
        SymAttributesList,
        SymRootElementsList,
        SymTemplatesList,
        SymAttribute,
        SymAttributeValue,
        SymAttributeBinding,
        SymUiElement,
        SymUiElementName,
        SymUiElementList,
        SymTemplateInstance,
        SymUiTemplateAttrsList,
        SymTemplate,
        SymbolCount
    };
    static constexpr std::int32_t ruleCount = 46;

    struct Rule {
        std::int32_t lhs;
        std::int32_t length;
        std::int32_t rhs[8];
    };

    enum class ActionKind : std::uint8_t { Error, Shift, Reduce, Accept };
    struct Action {
        ActionKind kind = ActionKind::Error;
        std::int32_t value = 0;
    };

    static const VUIGrammar& instance();
    static const Rule& rule(std::int32_t index);
    // "$", "PARAMS" ... "template".
    static const char* symbolName(std::int32_t symbol);

    Action action(std::int32_t state, std::int32_t terminal) const;
    // -1 when the state has no transition on the nonterminal.
    std::int32_t gotoState(std::int32_t state, std::int32_t nonterminal) const;
    std::int32_t stateCount() const { return static_cast<std::int32_t>(m_actions.size()); }
    // Shift/reduce or reduce/reduce conflicts found while building; the grammar has none.
    const std::vector<std::string>& conflicts() const { return m_conflicts; }

private:
    VUIGrammar();

    std::vector<std::vector<Action>> m_actions;
    std::vector<std::vector<std::int32_t>> m_gotos;
    std::vector<std::string> m_conflicts;
};

} // namespace F2
