#include "engine/ui/styles/PseudoClassCondition.h"

#include "engine/base/Logger.h"
#include "engine/ui/styles/IStyleElement.h"
#include "engine/ui/styles/KatanaTypes.h"
#include "engine/ui/styles/Selector.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <strings.h>

namespace F2::ui::styles {

namespace {

struct Keyword {
    const char* word;
    std::int32_t kind;
};

constexpr Keyword keywords[] = {
    {"root", PseudoClassCondition::Root},
    {"hover", PseudoClassCondition::Hover},
    {"focus", PseudoClassCondition::Focus},
    {"disabled", PseudoClassCondition::Disabled},
    {"checked", PseudoClassCondition::Checked},
    {"down", PseudoClassCondition::Down},
    {"selected", PseudoClassCondition::Selected},
    {"collapsed", PseudoClassCondition::Collapsed},
    {"expanded", PseudoClassCondition::Expanded},
    {"alternate-row", PseudoClassCondition::AlternateRow},
    {"first-child", PseudoClassCondition::FirstChild},
    {"last-child", PseudoClassCondition::LastChild},
    {"nth-child(", PseudoClassCondition::NthChild},
    {"nth-last-child(", PseudoClassCondition::NthLastChild},
    {"only-child", PseudoClassCondition::OnlyChild},
    {"empty", PseudoClassCondition::Empty},
    {"header-row", PseudoClassCondition::HeaderRow},
    {"not(", PseudoClassCondition::Not},
};

// A decimal number as strtol reads it (blanks, a sign, digits), kept in 16 bits.
int readDecimal(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    return static_cast<std::int16_t>(value);
}

bool stateFlag(IStyleElement& element, std::uint32_t bit) {
    element.dependOnState(bit);
    return (element.styleStateBits() & bit) != 0;
}

} // namespace

const char* pseudoClassKeyword(std::int32_t kind) {
    for (const Keyword& keyword : keywords) {
        if (keyword.kind == kind)
            return keyword.word;
    }
    return nullptr;
}

NthFormula makeNthFormula(int a, int b) {
    return static_cast<NthFormula>(static_cast<std::uint16_t>(a) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint16_t>(b)) << 16));
}

int nthA(NthFormula formula) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(formula) & 0xffff);
}

int nthB(NthFormula formula) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(formula) >> 16);
}

NthFormula parseNthFormula(const char* argument) {
    if (!argument)
        return makeNthFormula(0, 0);
    if (strcasecmp(argument, "even") == 0)
        return makeNthFormula(2, 0);
    if (strcasecmp(argument, "odd") == 0)
        return makeNthFormula(2, 1);
    const char* n = std::strpbrk(argument, "nN");
    if (!n)
        return makeNthFormula(0, readDecimal(argument));
    int a = 0;
    const std::size_t at = static_cast<std::size_t>(n - argument);
    if (at == 0)
        a = 1;
    else if (at == 1 && argument[0] == '-')
        a = -1;
    else if (at == 1 && argument[0] == '+')
        a = 1;
    else
        a = readDecimal(argument);
    return makeNthFormula(a, readDecimal(n + 1));
}

std::string formatNthFormula(NthFormula formula) {
    const int a = nthA(formula);
    const int b = nthB(formula);
    if (a == 0)
        return b == 0 ? std::string() : fmt::format("{}", b);
    if (a == -1)
        return b == 0 ? std::string("-n") : fmt::format("-n{:+}", b);
    if (a == 1)
        return b == 0 ? std::string("n") : fmt::format("n{:+}", b);
    return b == 0 ? fmt::format("{}n", a) : fmt::format("{}n{:+}", a, b);
}

PseudoClassCondition::PseudoClassCondition() = default;
PseudoClassCondition::PseudoClassCondition(PseudoClassCondition&&) noexcept = default;
PseudoClassCondition& PseudoClassCondition::operator=(PseudoClassCondition&&) noexcept = default;
PseudoClassCondition::~PseudoClassCondition() = default;

bool PseudoClassCondition::matches(IStyleElement& element) const {
    using S = IStyleElement;
    const auto headerRow = [&] { return (element.styleStateBits() & S::HeaderRow) != 0; };
    switch (kind) {
    case Unknown:
        return true;
    case Root:
        return false;
    case Hover:
        return stateFlag(element, S::Hovered);
    case Focus:
        return stateFlag(element, S::Focused);
    case Disabled:
        return stateFlag(element, S::Disabled);
    case Checked:
        return stateFlag(element, S::Checked);
    case Down:
        return stateFlag(element, S::Down);
    case Selected:
        return stateFlag(element, S::Selected);
    case Expanded:
        return stateFlag(element, S::Expanded);
    case Collapsed:
        return !stateFlag(element, S::Expanded);
    case AlternateRow:
        return (element.styleStateBits() & S::AlternateRow) && !headerRow();
    case FirstChild:
        return !headerRow() && element.matchesNthChild(0, 1);
    case LastChild:
        return !headerRow() && element.matchesNthLastChild(0, 1);
    case NthChild:
        return !headerRow() && element.matchesNthChild(nthA(nth), nthB(nth));
    case NthLastChild:
        return !headerRow() && element.matchesNthLastChild(nthA(nth), nthB(nth));
    case OnlyChild: {
        const IStyleElement* parent = element.styleParent();
        return parent && parent->childCount() == 1;
    }
    case Empty:
        return element.childCount() == 0;
    case HeaderRow:
        return headerRow();
    case Not:
        element.markNegationUsed();
        return notSelector && !notSelector->matches(element, false);
    default:
        return false;
    }
}

PseudoClassCondition parsePseudoClass(const katana_selector& parsed) {
    PseudoClassCondition condition;
    const char* name = parsed.data ? parsed.data->value : nullptr;
    if (name) {
        for (const Keyword& keyword : keywords) {
            if (strcasecmp(name, keyword.word) == 0) {
                condition.kind = keyword.kind;
                break;
            }
        }
    }
    switch (condition.kind) {
    case PseudoClassCondition::Unknown:
        getLogger().error("Unknown pseudoclass ':{}'", name ? name : "");
        break;
    case PseudoClassCondition::NthChild:
    case PseudoClassCondition::NthLastChild:
        condition.nth = parseNthFormula(parsed.data->argument);
        break;
    case PseudoClassCondition::Not:
        if (const katana_array* nested = parsed.data->selectors; nested && nested->length > 0)
            condition.notSelector =
                Selector::fromParsed(*static_cast<const katana_selector*>(nested->data[0]));
        break;
    default:
        break;
    }
    return condition;
}

} // namespace F2::ui::styles
