#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace F2::core::http {

// A URI text with the byte ranges of its components, parsed with http-parser's URL parser and edited one
// component at a time. Ranges leave the separators out ("://", "@", ":", "?", "#"); the path keeps its
// leading "/". An absent component has the range (0, 0).
class Uri {
public:
    enum Component { Scheme, User, Password, Host, Port, Path, Query, Fragment, ComponentCount };

    struct Range {
        std::int32_t begin = 0;
        std::int32_t end = 0;
        bool empty() const { return begin == end; }
        bool operator==(const Range&) const = default;
    };

    Uri() = default;
    Uri(const std::string& text) { parse(text); }
    Uri(const char* text) { parse(text ? std::string(text) : std::string()); }

    // Logs "Failed to parse URI '{}'" and keeps the previous state when the text is no URI.
    bool parse(const std::string& text);

    std::string scheme() const { return component(Scheme); }
    std::string host() const { return component(Host); }
    std::string path() const { return component(Path); }
    std::string query() const { return component(Query); }
    std::uint16_t port() const { return m_port; }
    const std::string& toString() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    Range range(Component which) const { return m_ranges[which]; }
    std::string component(Component which) const;

    // Each edit keeps every other range on its bytes; they return the Uri for chaining.
    Uri& setScheme(std::string_view value);
    Uri& setHost(std::string_view value);
    // 0 removes the port and its ":".
    Uri& setPort(std::uint16_t port);
    Uri& setPath(std::string_view value);
    Uri& setQuery(std::string_view value);

    bool operator==(const Uri& other) const { return m_text == other.m_text; }

private:
    void edit(Component which, std::string_view value, std::string_view prefix, std::string_view suffix);
    void shiftFrom(std::int32_t position, std::int32_t delta, Component except);

    std::string m_text;
    std::array<Range, ComponentCount> m_ranges{};
    std::uint16_t m_port = 0;
};

} // namespace F2::core::http
