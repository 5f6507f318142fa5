#pragma once

#include "engine/ui/html/StyleNumbers.h"

#include <cstdint>
#include <string_view>

namespace F2::html {

// A style setting chosen by keyword: the declared value, and the resolved one, which is the parent's when
// the declared value is `Inherit`. A keyword outside the setting's table leaves the declared value.
template <std::int32_t Inherit> class KeywordSetting {
public:
    KeywordSetting(std::int32_t value, std::int32_t declared)
        : m_value(value)
        , m_declared(declared) {}

    void resolve(std::int32_t parentValue) { m_value = m_declared == Inherit ? parentValue : m_declared; }

    std::int32_t value() const { return m_value; }
    std::int32_t declared() const { return m_declared; }

protected:
    template <std::size_t N> void parseKeyword(const Keyword (&table)[N], std::string_view text) {
        if (const auto found = findKeyword(table, text))
            m_declared = *found;
    }

    std::int32_t m_value;
    std::int32_t m_declared;
};

} // namespace F2::html
