#include "engine/ui/html/StyleTokens.h"

namespace F2::html {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isAsciiLetter(char c) {
    return isLower(c) || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The unit after a number: letters and "-", or "%" alone; a blank or ";" ends it where it stands, any
// other character is skipped before the unit and ends it after.
StyleTokenRead readUnit(std::string number, std::string_view text, std::size_t i) {
    std::string unit;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isLower(c) || c == '-') {
            unit += c;
        } else if (c == '%') {
            return {{std::move(number), "%"}, i + 1};
        } else if (c == ' ' || c == ';') {
            break;
        } else if (!unit.empty()) {
            break;
        }
    }
    return {{std::move(number), std::move(unit)}, i};
}

} // namespace

StyleTokenRead readStyleToken(std::string_view text, std::size_t start) {
    std::string buffer;
    bool number = false;
    bool function = false;
    std::size_t i = start;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (function) {
            buffer += c;
            // The closing parenthesis belongs to the function, so reading goes on after it.
            if (c == ')')
                return {{{}, std::move(buffer)}, i + 1};
            continue;
        }
        // A "#" colour keeps its hexadecimal digits: the border shorthand counts it as one token.
        if (!number && !buffer.empty() && buffer.front() == '#' && isHexDigit(c)) {
            buffer += c;
            continue;
        }
        if (isDigit(c) || (number && (c == '-' || c == '.'))) {
            if (!buffer.empty() && !number)
                return {{{}, std::move(buffer)}, i};
            buffer += c;
            number = true;
            continue;
        }
        if (!number && (isLower(c) || c == '-' || c == '#')) {
            buffer += c;
            continue;
        }
        if (buffer.empty())
            continue;
        if (number)
            return readUnit(std::move(buffer), text, i);
        if (buffer.size() >= 3 && buffer.find("rgb") != std::string::npos) {
            buffer += c;
            function = true;
            continue;
        }
        return {{{}, std::move(buffer)}, i};
    }
    if (number)
        return {{std::move(buffer), {}}, i};
    return {{{}, std::move(buffer)}, i};
}

std::vector<StyleToken> splitStyleTokens(std::string_view text) {
    std::vector<StyleToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        StyleTokenRead read = readStyleToken(text, i);
        tokens.push_back(std::move(read.token));
        i = read.stop > i ? read.stop : i + 1;
    }
    return tokens;
}

std::string normalizeStyleToken(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (isLower(c) || isDigit(c)) {
            out += c;
        } else if (c == '#' || c == '%' || c == '(' || c == ')' || c == ',' || c == '-' || c == '_' ||
                   c == '.') {
            out += c;
        } else if (c == ' ' && (out.empty() || out.back() != ' ')) {
            out += c;
        }
    }
    return out;
}

void parseStyleString(std::string_view text, PropertyMap& properties) {
    const auto isPropertyChar = [](char c) {
        return isAsciiLetter(c) || c == ')' || c == ',' || c == '-' || c == '.';
    };
    const auto startsValue = [](char c) {
        return isAsciiLetter(c) || isDigit(c) || c == '"' || c == '#' || c == '\'' || c == '-' || c == '.';
    };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && !isAsciiLetter(text[i]))
            ++i;
        if (i >= n)
            return;
        const std::size_t nameStart = i;
        while (i < n && isPropertyChar(text[i]))
            ++i;
        if (i >= n)
            return;
        const std::string_view name = text.substr(nameStart, i - nameStart);
        ++i;
        while (i < n && !startsValue(text[i]))
            ++i;
        if (i >= n)
            return;
        std::size_t valueStart = i;
        char terminator = ';';
        if (text[i] == '"' || text[i] == '\'') {
            terminator = text[i];
            valueStart = i + 1;
        }
        std::size_t end = text.find(terminator, valueStart);
        if (end == std::string_view::npos)
            end = n;
        properties.try_emplace(normalizeStyleToken(name),
                               normalizeStyleToken(text.substr(valueStart, end - valueStart)));
        i = end + 1;
    }
}

} // namespace F2::html
