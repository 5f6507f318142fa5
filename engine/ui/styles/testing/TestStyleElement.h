#pragma once

#include "engine/ui/markup/NamePool.h"
#include "engine/ui/styles/IStyleElement.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace F2::ui::styles::testing {

// A small element tree for selector and cascade tests: names, style classes, attributes, state flags and the
// marks that matching leaves, with the position tests of the UI element.
class TestStyleElement : public IStyleElement {
public:
    explicit TestStyleElement(const std::string& tag, const std::string& name = "",
                              const std::string& classes = "")
        : m_tag(NamePool::tagPool(), tag) {
        if (!name.empty())
            m_name = InternedName(NamePool::namePool(), name);
        std::istringstream words(classes);
        for (std::string word; words >> word;)
            m_styleClasses.emplace_back(NamePool::tagPool(), word);
    }

    TestStyleElement& add(const std::string& tag, const std::string& name = "",
                          const std::string& classes = "") {
        m_children.push_back(std::make_unique<TestStyleElement>(tag, name, classes));
        m_children.back()->m_parent = this;
        return *m_children.back();
    }
    TestStyleElement& withClassName(const std::string& className) {
        m_className = InternedName(NamePool::namePool(), className);
        return *this;
    }
    TestStyleElement& withAttribute(const std::string& attribute, const std::string& value) {
        m_attributes[attribute] = value;
        return *this;
    }
    TestStyleElement& withState(std::uint32_t bits) {
        m_state = bits;
        return *this;
    }
    TestStyleElement& withExplicitPositions(int position, int fromEnd) {
        m_position = position;
        m_positionFromEnd = fromEnd;
        return *this;
    }

    // Pre-order: the element, then each child's subtree.
    void collect(std::vector<TestStyleElement*>& out) {
        out.push_back(this);
        for (auto& child : m_children)
            child->collect(out);
    }

    std::uint32_t dependencies() const { return m_dependencies; }
    bool negationUsed() const { return m_negationUsed; }
    bool siblingDependence() const { return m_siblingDependence; }
    void clearMarks() {
        m_dependencies = 0;
        m_negationUsed = false;
        m_siblingDependence = false;
    }

    const InternedName& typeName() const override { return m_tag; }
    const InternedName& name() const override { return m_name; }
    const InternedName& className() const override { return m_className; }
    std::span<const InternedName> styleClasses() const override { return m_styleClasses; }
    bool hasStyleClass(const InternedName& styleClass) const override {
        for (const InternedName& own : m_styleClasses) {
            if (own == styleClass)
                return true;
        }
        return false;
    }
    std::string getAttribute(const std::string& attribute) const override {
        auto found = m_attributes.find(attribute);
        return found == m_attributes.end() ? std::string() : found->second;
    }
    IStyleElement* styleParent() const override { return m_parent; }
    IStyleElement* parentElement() const override { return m_parent; }
    std::size_t childCount() const override { return m_children.size(); }
    IStyleElement* childAt(std::size_t index) const override { return m_children.at(index).get(); }
    bool matchesNthChild(int a, int b) const override { return positionTest(a, b, false); }
    bool matchesNthLastChild(int a, int b) const override { return positionTest(a, b, true); }
    std::uint32_t styleStateBits() const override { return m_state; }
    void dependOnState(std::uint32_t bit) override { m_dependencies |= bit & 127u; }
    void markNegationUsed() override { m_negationUsed = true; }
    void markSiblingDependence() override { m_siblingDependence = true; }

private:
    bool positionTest(int a, int b, bool fromEnd) const {
        int position = 0;
        const int explicitPosition = fromEnd ? m_positionFromEnd : m_position;
        if (explicitPosition >= 0) {
            position = explicitPosition + 1;
        } else {
            if (!m_parent || m_parent->m_children.empty())
                return false;
            const auto& siblings = m_parent->m_children;
            int index = -1;
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                if (siblings[i].get() == this)
                    index = static_cast<int>(i);
            }
            if (index < 0)
                return false;
            position = fromEnd ? static_cast<int>(siblings.size()) - index : index + 1;
        }
        if (a == 0)
            return position == b;
        const int k = (position - b) / a;
        return k >= 0 && k * a + b == position;
    }

    InternedName m_tag;
    InternedName m_name;
    InternedName m_className;
    std::vector<InternedName> m_styleClasses;
    std::map<std::string, std::string> m_attributes;
    std::vector<std::unique_ptr<TestStyleElement>> m_children;
    TestStyleElement* m_parent = nullptr;
    std::uint32_t m_state = 0;
    int m_position = -1;
    int m_positionFromEnd = -1;
    std::uint32_t m_dependencies = 0;
    bool m_negationUsed = false;
    bool m_siblingDependence = false;
};

} // namespace F2::ui::styles::testing
