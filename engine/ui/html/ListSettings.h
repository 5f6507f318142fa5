#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace F2::html {

class Word;

struct ListStyle {
    enum : std::int32_t { Default = 0, None = 1, Disc = 2, Square = 3, Decimal = 4, Inherit = 5 };
};

// The list settings of a style: the item's ordinal, the list style declared and resolved, and the marker
// word that the line layout puts before the item.
class ListSettings {
public:
    // A text outside the table declares "default".
    void parse(std::string_view text);
    // Default takes the parent's style inside a "ul" or "ol" and is 0 elsewhere; Inherit the parent's. The
    // marker is rebuilt when the resolved style changed.
    void resolve(std::int32_t parentValue, std::int32_t parentTagType);
    void setOrdinal(std::int32_t ordinal) { m_ordinal = ordinal; }

    std::int32_t ordinal() const { return m_ordinal; }
    std::int32_t value() const { return m_value; }
    std::int32_t declared() const { return m_declared; }
    // Made when first asked for after the style changed (every tag resolves one, few show it); empty until
    // a style is resolved.
    const std::shared_ptr<Word>& marker() const;

private:
    std::int32_t m_ordinal = 0;
    std::int32_t m_value = ListStyle::Default;
    std::int32_t m_declared = ListStyle::Default;
    // The style the marker shows: -1 for none yet.
    std::int32_t m_markerStyle = -1;
    bool m_resolved = false;
    mutable std::shared_ptr<Word> m_marker;
};

} // namespace F2::html
