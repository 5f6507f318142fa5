#pragma once

#include "engine/ui/styles/Selector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2::ui::styles {

class DeclarationList;
class MediaQuery;
class StyleContext;
class StyleValue;

// One selector of a parsed style rule with the rule's declarations (last written first; the values are
// shared by every Rule made from the parsed rule) and the query of its @media block.
class Rule {
public:
    struct Declaration {
        std::string name;
        StyleValue* value;
    };

    // Offers every declaration to the list, last written first, an includeRule bringing in the named rules
    // at its place. Nothing while the rule's media query does not hold.
    void apply(StyleContext& context, DeclarationList& list) const;
    // "name=value;" per declaration in source order (a leading "#" of a value removed); includeRule gives the
    // text of the named rules. Media queries are not consulted.
    std::string toText(StyleContext& context) const;
    // The last written declaration of that name, or null.
    StyleValue* findDeclaration(const std::string& name) const;

    std::int32_t index = 0;
    std::unique_ptr<Selector> selector;
    std::vector<Declaration> declarations;
    const MediaQuery* mediaQuery = nullptr;
};

} // namespace F2::ui::styles
