#include "engine/net/http/Headers.h"

#include <algorithm>

namespace F2::core::http {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool headerNameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

void Headers::set(std::string_view name, std::string_view value) {
    if (name.empty())
        return;
    for (Entry& entry : m_entries) {
        if (headerNameEquals(entry.first, name)) {
            entry.second = value;
            return;
        }
    }
    append(name, value);
}

void Headers::append(std::string_view name, std::string_view value) {
    m_entries.emplace_back(std::string(name), std::string(value));
}

void Headers::add(std::string_view name, std::string_view value) {
    if (!name.empty())
        append(name, value);
}

std::string Headers::value(std::string_view name) const {
    for (const Entry& entry : m_entries) {
        if (headerNameEquals(entry.first, name))
            return entry.second;
    }
    return {};
}

bool Headers::contains(std::string_view name) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return headerNameEquals(entry.first, name); });
}

} // namespace F2::core::http
