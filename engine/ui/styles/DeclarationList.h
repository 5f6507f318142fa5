#pragma once

#include <string>
#include <utility>
#include <vector>

namespace F2 {
class UIElement;
}

namespace F2::ui::styles {

// The attribute pairs gathered for one element in precedence order: the first offer of a name wins.
class DeclarationList {
public:
    // Nothing when the name is already there; "alpha" sets hasAlpha.
    void add(const std::string& name, std::string value);
    void clear();
    // Hands the pairs to the element, the highest precedence last: "class" changes the class and runs its
    // built-in style class, "color" after an "alpha" keeps the element's alpha, every other name goes
    // through the element's attribute entry. Defined with the themes (engine/ui/themes).
    void applyTo(UIElement* element) const;

    const std::vector<std::pair<std::string, std::string>>& pairs() const { return m_pairs; }
    bool hasAlpha() const { return m_hasAlpha; }
    // The value offered for the name, or null.
    const std::string* find(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    bool m_hasAlpha = false;
};

} // namespace F2::ui::styles
