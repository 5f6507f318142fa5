#pragma once

#include "engine/ui/markup/NamePool.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace F2::ui::styles {

// What selector matching and the cascade need of an element: its names, its style record (state flags and
// the marks matching leaves on it), its place in the tree and its attribute texts. The UI element
// implements it.
class IStyleElement {
public:
    // Bits of styleStateBits(); the first seven are also the bits of dependOnState().
    enum StyleState : std::uint32_t {
        Hovered = 1,
        Focused = 2,
        Disabled = 4,
        Checked = 8,
        Down = 16,
        Selected = 32,
        Expanded = 64,
        AlternateRow = 128,
        HeaderRow = 256,
    };

    virtual ~IStyleElement() = default;

    // The markup tag of the element's class ("panel" when the class has none).
    virtual const InternedName& typeName() const = 0;
    // The element's name (markup "name") and class name (markup "class"); null names when unset.
    virtual const InternedName& name() const = 0;
    virtual const InternedName& className() const = 0;
    // The style-class list (markup "classes"); hasStyleClass compares by entry or by text.
    virtual std::span<const InternedName> styleClasses() const = 0;
    virtual bool hasStyleClass(const InternedName& styleClass) const = 0;
    // The text the element's attribute getter gives for the name.
    virtual std::string getAttribute(const std::string& attribute) const = 0;

    // The element selectors treat as the parent: the style record's override, else the parent, else the
    // owner.
    virtual IStyleElement* styleParent() const = 0;
    // The parent whose child list holds the element (for sibling relations), or null.
    virtual IStyleElement* parentElement() const = 0;
    virtual std::size_t childCount() const = 0;
    virtual IStyleElement* childAt(std::size_t index) const = 0;
    // Position tests of :nth-child and :nth-last-child, explicit row positions included.
    virtual bool matchesNthChild(int a, int b) const = 0;
    virtual bool matchesNthLastChild(int a, int b) const = 0;

    virtual std::uint32_t styleStateBits() const = 0;
    // A rule tested this state: a change of it must restyle the element.
    virtual void dependOnState(std::uint32_t bit) = 0;
    // A :not( was tested: style-class changes must restyle the element.
    virtual void markNegationUsed() = 0;
    // A "+" or "~" relation tested this earlier sibling: restyling it restyles its parent's subtree.
    virtual void markSiblingDependence() = 0;
};

} // namespace F2::ui::styles
