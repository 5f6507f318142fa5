#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct katana_selector;

namespace F2::ui::styles {

class IStyleElement;
class Selector;

// a in the low 16 bits, b in the high 16 bits, both signed.
using NthFormula = std::int32_t;
NthFormula makeNthFormula(int a, int b);
int nthA(NthFormula formula);
int nthB(NthFormula formula);
// "even", "odd" (any case), "5", "n", "-n+3", "2n+1"; null gives a = b = 0.
NthFormula parseNthFormula(const char* argument);
// "n", "-n+3", "2n+1", "5"; empty for a = b = 0.
std::string formatNthFormula(NthFormula formula);

struct PseudoClassCondition {
    enum Kind : std::int32_t {
        Unknown = 0,
        Root = 1,
        Hover = 2,
        Focus = 3,
        Disabled = 4,
        Checked = 5,
        Down = 6,
        Selected = 7,
        Collapsed = 8,
        Expanded = 9,
        AlternateRow = 10,
        FirstChild = 11,
        LastChild = 12,
        NthChild = 13,
        NthLastChild = 14,
        OnlyChild = 15,
        Empty = 16,
        HeaderRow = 17,
        Not = 18,
    };

    PseudoClassCondition();
    PseudoClassCondition(PseudoClassCondition&&) noexcept;
    PseudoClassCondition& operator=(PseudoClassCondition&&) noexcept;
    ~PseudoClassCondition();

    // Reads the element's state, first marking that the element's style depends on it.
    bool matches(IStyleElement& element) const;

    std::int32_t kind = Unknown;
    NthFormula nth = 0;
    std::unique_ptr<Selector> notSelector;
};

// "hover", "nth-child(" ...; null for the unknown kind.
const char* pseudoClassKeyword(std::int32_t kind);

// The keyword of a parsed pseudo-class ("hover", "nth-child(" ...) as a condition; an unknown keyword logs
// "Unknown pseudoclass ':{}'" and gives kind 0.
PseudoClassCondition parsePseudoClass(const katana_selector& parsed);

} // namespace F2::ui::styles
