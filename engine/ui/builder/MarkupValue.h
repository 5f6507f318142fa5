#pragma once

#include "engine/ui/element/IMarkupValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

// One attribute value as read from a layout document: text parts, template placeholders ("%2") and model
// bindings, in order. A value of one part keeps it in place.
class MarkupValue final : public IMarkupValue {
public:
    struct Part {
        enum Kind { Text, Placeholder, Binding };
        Kind kind = Text;
        // The text, or the placeholder as written.
        std::string text;
        std::uint32_t placeholderIndex = 0;
        std::string columnName;
        std::string role;
        std::int64_t columnIndex = -1;
    };

    void addText(std::string text);
    void addPlaceholder(std::string text, std::uint32_t index);
    void addBinding(std::string columnName, std::string role, std::int64_t columnIndex);

    bool hasModelBinding() const override { return m_hasBinding; }
    bool hasPlaceholder() const { return m_hasPlaceholder; }
    bool empty() const { return !m_first; }
    // The text and placeholder parts joined; bindings add nothing.
    std::string toString() const override;
    // Placeholders whose index is below the argument count take the argument's text (empty when absent).
    void substitute(const std::vector<std::optional<std::string>>& arguments);
    // Every part joined, each binding replaced by the row's data.
    std::string evaluate(const ModelIndex& index) const override;
    static std::string evaluateBinding(const Part& binding, const ModelIndex& index);

    std::size_t partCount() const { return m_first ? 1 + m_more.size() : 0; }
    const Part& part(std::size_t i) const { return i == 0 ? *m_first : m_more[i - 1]; }

private:
    void add(Part part);
    Part& partAt(std::size_t i) { return i == 0 ? *m_first : m_more[i - 1]; }

    std::optional<Part> m_first;
    std::vector<Part> m_more;
    bool m_hasBinding = false;
    bool m_hasPlaceholder = false;
};

} // namespace F2
