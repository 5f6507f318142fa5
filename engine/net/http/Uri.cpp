#include "engine/net/http/Uri.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <http_parser.h>

namespace F2::core::http {

bool Uri::parse(const std::string& text) {
    http_parser_url parsed;
    http_parser_url_init(&parsed);
    if (http_parser_parse_url(text.data(), text.size(), 0, &parsed) != 0) {
        getLogger().error("Failed to parse URI '{}'", text);
        return false;
    }
    m_text = text;
    m_port = parsed.port;
    m_ranges = {};
    const auto take = [&](int field) {
        if ((parsed.field_set & (1u << field)) == 0)
            return Range{};
        const auto& data = parsed.field_data[field];
        return Range{data.off, static_cast<std::int32_t>(data.off + data.len)};
    };
    m_ranges[Scheme] = take(UF_SCHEMA);
    m_ranges[Host] = take(UF_HOST);
    m_ranges[Port] = take(UF_PORT);
    m_ranges[Path] = take(UF_PATH);
    m_ranges[Query] = take(UF_QUERY);
    m_ranges[Fragment] = take(UF_FRAGMENT);
    const Range userInfo = take(UF_USERINFO);
    if (!userInfo.empty()) {
        const auto colon = m_text.find(':', static_cast<std::size_t>(userInfo.begin));
        if (colon != std::string::npos && static_cast<std::int32_t>(colon) < userInfo.end) {
            m_ranges[User] = {userInfo.begin, static_cast<std::int32_t>(colon)};
            m_ranges[Password] = {static_cast<std::int32_t>(colon) + 1, userInfo.end};
        } else {
            m_ranges[User] = userInfo;
        }
    }
    // An empty component ("user:@host" has an empty password) is an absent one.
    for (Range& r : m_ranges) {
        if (r.empty())
            r = {};
    }
    return true;
}

std::string Uri::component(Component which) const {
    const Range r = m_ranges[which];
    return r.empty()
               ? std::string()
               : m_text.substr(static_cast<std::size_t>(r.begin), static_cast<std::size_t>(r.end - r.begin));
}

void Uri::shiftFrom(std::int32_t position, std::int32_t delta, Component except) {
    for (int i = 0; i < ComponentCount; ++i) {
        Range& r = m_ranges[i];
        if (i == except || r.empty() || r.begin < position)
            continue;
        r.begin += delta;
        r.end += delta;
    }
}

void Uri::edit(Component which, std::string_view value, std::string_view prefix, std::string_view suffix) {
    Range& r = m_ranges[which];
    const auto textSize = static_cast<std::int32_t>(m_text.size());
    const std::string_view current = std::string_view(m_text).substr(
        static_cast<std::size_t>(r.begin), static_cast<std::size_t>(r.end - r.begin));
    const bool ownPrefix = !prefix.empty() && current.substr(0, prefix.size()) == prefix;
    if (value.empty()) {
        if (r.empty())
            return;
        const std::int32_t from =
            ownPrefix ? r.begin
                      : std::max<std::int32_t>(0, r.begin - static_cast<std::int32_t>(prefix.size()));
        const std::int32_t to =
            std::min<std::int32_t>(textSize, r.end + static_cast<std::int32_t>(suffix.size()));
        m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        r = {};
        shiftFrom(to, from - to, which);
        return;
    }
    if (r.empty()) {
        const std::string_view usedPrefix =
            value.substr(0, prefix.size()) == prefix ? std::string_view() : prefix;
        const auto found = suffix.empty() ? std::string_view::npos : value.find(suffix);
        const bool endsWithSuffix = value.size() > suffix.size() && found == value.size() - suffix.size();
        const std::string_view usedSuffix = endsWithSuffix ? std::string_view() : suffix;
        std::int32_t position = 0;
        for (int i = which - 1; i >= 0; --i) {
            if (m_ranges[i].empty())
                continue;
            position = m_ranges[i].end + (i == Scheme ? 3 : (i == User || i == Password) ? 1 : 0);
            break;
        }
        position = std::min(position, textSize);
        std::string inserted;
        inserted.append(usedPrefix).append(value).append(usedSuffix);
        m_text.insert(static_cast<std::size_t>(position), inserted);
        shiftFrom(position, static_cast<std::int32_t>(inserted.size()), which);
        // The range covers the component's own bytes as parsing gives them: a path keeps its "/", the
        // other separators stay outside.
        const bool prefixIsOwn = which == Path;
        const auto begin = position + (prefixIsOwn ? 0 : static_cast<std::int32_t>(prefix.size()));
        const auto end = position + static_cast<std::int32_t>(inserted.size() - suffix.size());
        // A value that is only the separator ("?") leaves the component empty, and an empty one is absent.
        r = begin < end ? Range{begin, end} : Range{};
        return;
    }
    std::string replacement;
    if (ownPrefix && value.substr(0, prefix.size()) != prefix)
        replacement.append(prefix);
    replacement.append(value);
    const std::int32_t oldEnd = r.end;
    m_text.replace(static_cast<std::size_t>(r.begin), static_cast<std::size_t>(r.end - r.begin), replacement);
    r.end = r.begin + static_cast<std::int32_t>(replacement.size());
    shiftFrom(oldEnd, r.end - oldEnd, which);
}

Uri& Uri::setScheme(std::string_view value) {
    edit(Scheme, value, {}, "://");
    return *this;
}

Uri& Uri::setHost(std::string_view value) {
    edit(Host, value, {}, {});
    return *this;
}

Uri& Uri::setPort(std::uint16_t port) {
    m_port = port;
    edit(Port, port == 0 ? std::string() : std::to_string(port), ":", {});
    return *this;
}

Uri& Uri::setPath(std::string_view value) {
    edit(Path, value, "/", {});
    return *this;
}

Uri& Uri::setQuery(std::string_view value) {
    edit(Query, value, "?", {});
    return *this;
}

} // namespace F2::core::http
