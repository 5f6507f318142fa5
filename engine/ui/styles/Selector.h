#pragma once

#include "engine/ui/styles/SelectorCompound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct katana_selector;

namespace F2::ui::styles {

// A compiled selector: its subject compound (this object) with the compounds on the left, its specificity
// (names 0x10000, classes, pseudo-classes, pseudo-elements and attribute tests 0x100, tags other than "*"
// 1, each field saturating at 0xFF) and its printed text, which keys rules.
class Selector : public SelectorCompound {
public:
    // Parses a selector text; null when it gives no selector. Parse errors are logged as
    // "[{}] Style parsing error {}: {}".
    static std::unique_ptr<Selector> parse(const char* text, std::size_t length);
    static std::unique_ptr<Selector> parse(const std::string& text) {
        return parse(text.data(), text.size());
    }
    // Compiles a parsed chain; unsupported parts are logged ("Unsupported selector match type",
    // "Unsupported selector relation type") and left out.
    static std::unique_ptr<Selector> fromParsed(const katana_selector& chain);

    // The subject compound must match the element; then each relation is followed to the nearest element on
    // which the next compound matches. queryMode is true for element queries, false for styling.
    bool matches(IStyleElement& element, bool queryMode) const;

    const std::string& text() const { return m_text; }
    std::uint32_t specificity() const { return m_specificity; }
    bool hasAncestorPseudo() const { return m_hasAncestorPseudo; }
    bool hasTag() const { return !m_tag.empty(); }
    bool hasClass() const { return !m_class.empty(); }
    bool hasId() const { return !m_id.empty(); }
    // A single compound whose only pseudo-class is :root: a rule of variables.
    bool isRoot() const;
    std::string print() const;

private:
    std::uint32_t m_specificity = 0;
    std::string m_text;
    bool m_hasAncestorPseudo = false;
};

} // namespace F2::ui::styles
