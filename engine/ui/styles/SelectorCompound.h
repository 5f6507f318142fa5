#pragma once

#include "engine/ui/markup/NamePool.h"
#include "engine/ui/styles/AttributeCondition.h"
#include "engine/ui/styles/PseudoClassCondition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2::ui::styles {

class IStyleElement;
class Selector;

// One compound of a selector: a tag, a class and a name (the last written of each kind), pseudo-class and
// attribute conditions, and its relation to the compound on its left (next).
class SelectorCompound {
public:
    enum Relation : std::int32_t {
        None = 0,
        Child = 1,
        Descendant = 2,
        AdjacentSibling = 3,
        FollowingSibling = 4
    };

    SelectorCompound();
    virtual ~SelectorCompound();
    SelectorCompound(const SelectorCompound&) = delete;
    SelectorCompound& operator=(const SelectorCompound&) = delete;

    // Names, then every pseudo-class condition, then every attribute condition.
    bool matches(IStyleElement& element, bool queryMode) const;
    // Tag, name and class only. In query mode the element's class name counts as well as its style classes.
    bool matchesNames(IStyleElement& element, bool queryMode) const;
    // The element on which the next compound matched, found without backtracking, or (null, null).
    std::pair<IStyleElement*, const SelectorCompound*> findRelated(IStyleElement& element,
                                                                   bool queryMode) const;

    const InternedName& tag() const { return m_tag; }
    const InternedName& styleClass() const { return m_class; }
    const InternedName& id() const { return m_id; }
    const std::vector<PseudoClassCondition>& pseudoClasses() const { return m_pseudoClasses; }
    std::int32_t relation() const { return m_relation; }
    const SelectorCompound* next() const { return m_next.get(); }

protected:
    friend class Selector;
    // This compound's own text, without the compounds on its left.
    std::string printOwn() const;

    InternedName m_tag;
    InternedName m_class;
    InternedName m_id;
    std::vector<PseudoClassCondition> m_pseudoClasses;
    std::int32_t m_relation = None;
    std::unique_ptr<std::vector<AttributeCondition>> m_attributes;
    std::unique_ptr<SelectorCompound> m_next;
};

} // namespace F2::ui::styles
