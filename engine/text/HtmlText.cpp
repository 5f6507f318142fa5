#include "engine/text/HtmlText.h"

#include "engine/text/RegexPattern.h"
#include "engine/text/StringUtils.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

namespace F2 {

std::map<std::string, std::string> htmlEntityTable;

namespace {

std::string encodeUtf8(long n) {
    // Numbers that are not Unicode scalar values would make malformed UTF-8.
    if (n < 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) {
        n = 0xFFFD;
    }
    const auto c = static_cast<std::uint32_t>(n);
    std::string out;
    if (c == 0) {
        return out;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Perl-compatible matching rather than std::regex: the latter recurses once per character of a
// link and overflows the stack on a long one. Byte matching, as std::regex does: the pattern is
// ASCII, and a chat text with a stray byte that is not UTF-8 keeps its links.
const RegexPattern& linkPattern(const std::string& scheme) {
    static const RegexPattern pattern(
        std::string(R"((https?:\/\/(www\.)?[-a-zA-Z0-9@:%._\+~#=]{2,256}\.[a-z]{2,6}|deeplink:\/\/|)") +
            scheme + R"(:\/\/))" + R"(\b([-a-zA-Z0-9@:%_\+.~#?&//=]*))",
        RegexPattern::Encoding::Bytes);
    return pattern;
}

} // namespace

void escapeHtml(std::string& text) {
    static const std::array<std::pair<std::string, std::string>, 5> replacements = {{
        {"&", "&amp;"},
        {"\"", "&quot;"},
        {"'", "&#39;"},
        {"<", "&lt;"},
        {">", "&gt;"},
    }};
    for (const auto& [what, with] : replacements) {
        replaceAllInPlace(text, what, with);
    }
}

void buildHtmlEntityTable() {
    static const std::pair<const char*, long> characters[] = {
        {"lsquo", '\''},   {"rsquo", '\''},    {"sbquo", ','},     {"ldquo", '"'},     {"rdquo", '"'},
        {"bdquo", '"'},    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"permil", 0x2030}, {"lsaquo", '"'},
        {"rsaquo", '"'},   {"spades", 0x2660}, {"clubs", 0x2663},  {"hearts", 0x2665}, {"diams", 0x2666},
        {"oline", '-'},    {"larr", '<'},      {"uarr", '^'},      {"rarr", '>'},      {"darr", ' '},
        {"trade", 0x2122}, {"quot", '"'},      {"amp", '&'},       {"frasl", '/'},     {"lt", '<'},
        {"gt", '>'},       {"hellip", 0x2026}, {"ndash", '-'},     {"mdash", '-'},     {"nbsp", ' '},
        {"iexcl", 0xA1},   {"cent", 0xA2},     {"pound", 0xA3},    {"yen", 0xA5},      {"brvbar", '|'},
        {"brkbar", '|'},   {"sect", 0xA7},     {"copy", 0xA9},     {"laquo", '"'},     {"shy", ' '},
        {"reg", 0xAE},     {"plusmn", 0xB1},   {"deg", 0xB0},      {"sup2", 0xB2},     {"sup3", 0xB3},
        {"acute", '\''},   {"micro", 0xB5},    {"para", 0xB6},     {"middot", 0xB7},   {"sup1", 0xB9},
        {"raquo", '"'},    {"iquest", 0xBF},   {"alpha", 0x3B1},   {"beta", 0x3B2},    {"gamma", 0x3B3},
        {"sigma", 0x3C3},  {"pi", 0x3C0},      {"mu", 0x3BC},      {"lambda", 0x3BB},  {"times", 0xD7},
        {"divide", 0xF7},  {"Agrave", 0xC0},   {"Aacute", 0xC1},   {"Acirc", 0xC2},    {"Atilde", 0xC3},
        {"Auml", 0xC4},    {"Aring", 0xC5},    {"AElig", 0xC6},    {"Ccedil", 0xC7},   {"Egrave", 0xC8},
        {"Eacute", 0xC9},  {"Ecirc", 0xCA},    {"Euml", 0xCB},     {"Igrave", 0xCC},   {"Iacute", 0xCD},
        {"Icirc", 0xCE},   {"Iuml", 0xCF},     {"ETH", 0xD0},      {"Ntilde", 0xD1},   {"Ograve", 0xD2},
        {"Oacute", 0xD3},  {"Ocirc", 0xD4},    {"Otilde", 0xD5},   {"Ouml", 0xD6},     {"Oslash", 0xD8},
        {"Ugrave", 0xD9},  {"Uacute", 0xDA},   {"Ucirc", 0xDB},    {"Uuml", 0xDC},     {"Yacute", 0xDD},
        {"THORN", 0xDE},   {"szlig", 0xDF},    {"agrave", 0xE0},   {"aacute", 0xE1},   {"acirc", 0xE2},
        {"atilde", 0xE3},  {"auml", 0xE4},     {"aring", 0xE5},    {"aelig", 0xE6},    {"ccedil", 0xE7},
        {"egrave", 0xE8},  {"eacute", 0xE9},   {"ecirc", 0xEA},    {"euml", 0xEB},     {"igrave", 0xEC},
        {"iacute", 0xED},  {"icirc", 0xEE},    {"iuml", 0xEF},     {"eth", 0xF0},      {"ntilde", 0xF1},
        {"ograve", 0xF2},  {"oacute", 0xF3},   {"ocirc", 0xF4},    {"otilde", 0xF5},   {"ouml", 0xF6},
        {"oslash", 0xF8},  {"ugrave", 0xF9},   {"uacute", 0xFA},   {"ucirc", 0xFB},    {"uuml", 0xFC},
        {"yacute", 0xFD},  {"thorn", 0xFE},    {"yuml", 0xFF},
    };
    for (const auto& [name, character] : characters) {
        htmlEntityTable.emplace(std::string("&") + name + ";", encodeUtf8(character));
    }
}

namespace {

void replaceEverywhere(std::string& text, const std::string& what, const std::string& with) {
    std::size_t position = 0;
    while ((position = text.find(what, position)) != std::string::npos) {
        text.replace(position, what.size(), with);
        position += with.size();
    }
}

} // namespace

void decodeHtmlEntities(std::string& text) {
    if (text.empty()) {
        return;
    }
    if (htmlEntityTable.empty()) {
        buildHtmlEntityTable();
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t begin = text.find('&', start);
        if (begin == std::string::npos || begin + 3 > text.size()) {
            return;
        }
        std::size_t end = std::string::npos;
        for (std::size_t i = begin + 1; i <= begin + 10 && i < text.size(); ++i) {
            if (text[i] == ';') {
                end = i;
                break;
            }
            if (isBlank(text[i])) {
                break;
            }
        }
        if (end != std::string::npos) {
            const std::string candidate = text.substr(begin, end - begin + 1);
            if (candidate[1] == '#' && candidate.size() > 3) {
                const std::string digits = candidate.substr(2, candidate.size() - 3);
                replaceEverywhere(text, candidate, encodeUtf8(std::strtol(digits.c_str(), nullptr, 10)));
            } else if (const auto it = htmlEntityTable.find(candidate); it != htmlEntityTable.end()) {
                replaceEverywhere(text, candidate, it->second);
            }
        }
        start = begin + 1;
    }
}

void wrapLinks(std::string& text, const std::string& scheme) {
    const std::string input = std::move(text);
    text.clear();
    const RegexPattern& pattern = linkPattern(scheme);
    std::size_t position = 0;
    RegexMatch match;
    while (position < input.size() &&
           pattern.search(input.data() + position, input.size() - position, match) &&
           !match.group(0).empty()) {
        std::string before(match.prefix().view());
        escapeHtml(before);
        const std::string_view link = match.view(0);
        text += before;
        text += "<a href=\"";
        text += link;
        text += "\" target=\"_blank\">";
        text += link;
        text += "</a>";
        position = static_cast<std::size_t>(match.group(0).end - input.data());
    }
    std::string rest = input.substr(position);
    escapeHtml(rest);
    text += rest;
}

} // namespace F2
