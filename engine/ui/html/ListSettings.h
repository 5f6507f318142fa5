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
    ListSettings();

    // A text outside the table declares "default".
    void parse(std::string_view text);
    // Default takes the parent's style inside a "ul" or "ol" and is 0 elsewhere; Inherit the parent's. The
    // marker is rebuilt when the resolved style changed.
    void resolve(std::int32_t parentValue, std::int32_t parentTagType);
    void setOrdinal(std::int32_t ordinal) { m_ordinal = ordinal; }

    std::int32_t ordinal() const { return m_ordinal; }
    std::int32_t value() const { return m_value; }
    std::int32_t declared() const { return m_declared; }
    const std::shared_ptr<Word>& marker() const { return m_marker; }

private:
    void rebuildMarker();

    std::int32_t m_ordinal = 0;
    std::int32_t m_value = ListStyle::Default;
    std::int32_t m_declared = ListStyle::Default;
    std::shared_ptr<Word> m_marker;
    bool m_markerBuilt = false;
};

} // namespace F2::html
