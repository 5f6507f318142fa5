#pragma once

// Conversions between plain text and the HTML of the rich-text view, on UTF-8 text.

#include <map>
#include <string>

namespace F2 {

// Named character references ("&amp;" and the like) to their UTF-8 text; filled on first decoding.
extern std::map<std::string, std::string> htmlEntityTable;

// Replaces & " ' < > by their references.
void escapeHtml(std::string& text);
// Replaces the known named references and decimal references by their characters.
void decodeHtmlEntities(std::string& text);
void buildHtmlEntityTable();
// Rewrites a plain chat message as HTML in which web links, deep links and links of `scheme`
// (without colon) are anchors. The pattern is built with the scheme of the first call.
void wrapLinks(std::string& text, const std::string& scheme);

} // namespace F2
