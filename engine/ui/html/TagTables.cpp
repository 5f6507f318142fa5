#include "engine/ui/html/TagTables.h"

#include "engine/ui/html/TagType.h"

#include <array>
#include <unordered_map>

namespace F2::html {

namespace {

const std::array<std::string, TagType::kLast + 1>& names() {
    static const std::array<std::string, TagType::kLast + 1> table = {
        "",   "root", "",    "h1",    "h2",         "h3",     "h4",  "h5",  "h6",  "p",
        "br", "b",    "u",   "s",     "span",       "strong", "img", "a",   "pre", "ul",
        "ol", "li",   "div", "video", "blockquote", "i",      "em",  "sup", "sub",
    };
    return table;
}

using StyleTable = std::unordered_map<std::int32_t, PropertyMap>;

const StyleTable& defaults() {
    static const StyleTable table = {
        {TagType::Text, {{"display", "inline"}}},
        {TagType::H1,
         {{"display", "block"},
          {"font-size", "2em"},
          {"margin", "0.67em 0 0.67em 0"},
          {"font-weight", "bold"}}},
        {TagType::H2,
         {{"display", "block"},
          {"font-size", "1.5em"},
          {"margin", "0.83em 0 0.83em 0"},
          {"font-weight", "bold"}}},
        {TagType::H3,
         {{"display", "block"}, {"font-size", "1.17em"}, {"margin", "1em 0 1em 0"}, {"font-weight", "bold"}}},
        {TagType::H4,
         {{"display", "block"},
          {"font-size", "1em"},
          {"margin", "1.33em 0 1.33em 0"},
          {"font-weight", "bold"}}},
        {TagType::H5,
         {{"display", "block"},
          {"font-size", "0.83em"},
          {"margin", "1.67em 0 1.67em 0"},
          {"font-weight", "bold"}}},
        {TagType::H6,
         {{"display", "block"},
          {"font-size", "0.67em"},
          {"margin", "2.33em 0 2.33em 0"},
          {"font-weight", "bold"}}},
        {TagType::P, {{"display", "block"}, {"margin", "1em 0 1em 0"}}},
        {TagType::Br, {{"display", "inline"}}},
        {TagType::B, {{"display", "inline"}, {"font-weight", "bold"}}},
        {TagType::U, {{"display", "inline"}, {"text-decoration", "underline"}}},
        {TagType::S, {{"display", "inline"}, {"text-decoration", "line-through"}}},
        {TagType::Span, {{"display", "inline"}}},
        {TagType::Strong, {{"display", "inline"}, {"font-weight", "bold"}}},
        {TagType::Img, {{"display", "inline-block"}}},
        {TagType::A,
         {{"display", "inline"},
          {"text-decoration", "underline"},
          {"cursor", "pointer"},
          {"color", "#0000EE"}}},
        {TagType::Pre, {{"display", "block"}, {"margin", "1em 0 0 0"}}},
        {TagType::Ul,
         {{"display", "block"},
          {"list-style-type", "disc"},
          {"margin", "1em 0 1em 0"},
          {"padding-left", "40px"}}},
        {TagType::Ol,
         {{"display", "block"},
          {"list-style-type", "decimal"},
          {"margin", "1em 0 1em 0"},
          {"padding-left", "40px"}}},
        {TagType::Li, {{"display", "block"}}},
        {TagType::Div, {{"display", "block"}}},
        {TagType::Video, {{"display", "inline-block"}}},
        {TagType::Blockquote, {{"display", "block"}, {"margin", "1em 40px 1em 40px"}}},
        {TagType::I, {{"display", "inline"}}},
        {TagType::Em, {{"display", "inline"}}},
        {TagType::Sup, {{"display", "inline"}, {"vertical-align", "top"}, {"font-size", "0.75em"}}},
        {TagType::Sub, {{"display", "inline"}, {"vertical-align", "bottom"}, {"font-size", "0.75em"}}},
    };
    return table;
}

// A link's hover state starts from the same defaults as its normal state: the one entry has no property.
const StyleTable& hoverDefaults() {
    static const StyleTable table = {{TagType::A, {{"", ""}}}};
    return table;
}

const PropertyMap* find(const StyleTable& table, std::int32_t tagType) {
    const auto found = table.find(tagType);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace

const std::string& tagName(std::int32_t tagType) {
    static const std::string none;
    return tagType >= 0 && tagType <= TagType::kLast ? names()[static_cast<std::size_t>(tagType)] : none;
}

const PropertyMap* defaultTagStyles(std::int32_t tagType) {
    return find(defaults(), tagType);
}

const PropertyMap* hoverTagStyles(std::int32_t tagType) {
    return find(hoverDefaults(), tagType);
}

} // namespace F2::html
