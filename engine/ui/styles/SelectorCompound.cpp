#include "engine/ui/styles/SelectorCompound.h"

#include "engine/ui/styles/IStyleElement.h"
#include "engine/ui/styles/Selector.h"

#include <fmt/format.h>

namespace F2::ui::styles {

SelectorCompound::SelectorCompound() = default;
SelectorCompound::~SelectorCompound() = default;

bool SelectorCompound::matchesNames(IStyleElement& element, bool queryMode) const {
    // "*" matches any tag; the name and class of the compound are still tested.
    if (!m_tag.empty() && m_tag.view() != "*" && !(m_tag == element.typeName()))
        return false;
    if (!m_id.empty() && !(m_id == element.name()))
        return false;
    if (m_class.empty())
        return true;
    if (queryMode && m_class == element.className())
        return true;
    return element.hasStyleClass(m_class);
}

bool SelectorCompound::matches(IStyleElement& element, bool queryMode) const {
    if (!matchesNames(element, queryMode))
        return false;
    for (const PseudoClassCondition& condition : m_pseudoClasses) {
        if (!condition.matches(element))
            return false;
    }
    if (m_attributes) {
        for (const AttributeCondition& condition : *m_attributes) {
            if (condition.op != AttributeCondition::None && !condition.matches(element))
                return false;
        }
    }
    return true;
}

std::pair<IStyleElement*, const SelectorCompound*> SelectorCompound::findRelated(IStyleElement& element,
                                                                                 bool queryMode) const {
    const SelectorCompound* next = m_next.get();
    if (!next)
        return {nullptr, nullptr};
    switch (m_relation) {
    case Child: {
        IStyleElement* parent = element.styleParent();
        if (parent && next->matches(*parent, queryMode))
            return {parent, next};
        return {nullptr, nullptr};
    }
    case Descendant:
        for (IStyleElement* ancestor = element.styleParent(); ancestor; ancestor = ancestor->styleParent()) {
            if (next->matches(*ancestor, queryMode))
                return {ancestor, next};
        }
        return {nullptr, nullptr};
    case AdjacentSibling:
    case FollowingSibling: {
        IStyleElement* parent = element.parentElement();
        if (!parent)
            return {nullptr, nullptr};
        const IStyleElement* styleParent = element.styleParent();
        IStyleElement* previous = nullptr;
        const std::size_t count = parent->childCount();
        for (std::size_t i = 0; i < count; ++i) {
            IStyleElement* child = parent->childAt(i);
            if (!child || child->styleParent() != styleParent)
                continue;
            if (m_relation == AdjacentSibling) {
                if (child == &element) {
                    if (previous && next->matches(*previous, queryMode))
                        return {previous, next};
                    return {nullptr, nullptr};
                }
                if (next->matchesNames(*child, queryMode))
                    child->markSiblingDependence();
                previous = child;
            } else {
                if (next->matchesNames(*child, queryMode))
                    child->markSiblingDependence();
                if (child == &element)
                    return {nullptr, nullptr};
                if (next->matches(*child, queryMode))
                    return {child, next};
            }
        }
        return {nullptr, nullptr};
    }
    default:
        return {nullptr, nullptr};
    }
}

std::string SelectorCompound::printOwn() const {
    std::string text(m_tag.view());
    if (!m_class.isNull())
        text = fmt::format("{}.{}", text, m_class.view());
    if (!m_id.isNull())
        text = fmt::format("{}#{}", text, m_id.view());
    for (const PseudoClassCondition& condition : m_pseudoClasses) {
        switch (condition.kind) {
        case PseudoClassCondition::Unknown:
            break;
        case PseudoClassCondition::NthChild:
            text = fmt::format("{}:nth-child({})", text, formatNthFormula(condition.nth));
            break;
        case PseudoClassCondition::NthLastChild:
            text = fmt::format("{}:nth-last-child({})", text, formatNthFormula(condition.nth));
            break;
        case PseudoClassCondition::Not:
            text =
                fmt::format("{}:not({})", text, condition.notSelector ? condition.notSelector->text() : "");
            break;
        default:
            if (const char* keyword = pseudoClassKeyword(condition.kind))
                text = fmt::format("{}:{}", text, keyword);
            break;
        }
    }
    if (m_attributes) {
        for (const AttributeCondition& condition : *m_attributes) {
            const char* op = nullptr;
            switch (condition.op) {
            case AttributeCondition::Equals:
                op = "=";
                break;
            case AttributeCondition::Word:
                op = "~=";
                break;
            case AttributeCondition::Hyphen:
                op = "|=";
                break;
            case AttributeCondition::Contains:
                op = "*=";
                break;
            case AttributeCondition::StartsWith:
                op = "^=";
                break;
            case AttributeCondition::EndsWith:
                op = "$=";
                break;
            default:
                break;
            }
            if (op)
                text = fmt::format("{}[{}{}\"{}\"]", text, condition.name, op, condition.value);
        }
    }
    return text;
}

} // namespace F2::ui::styles
