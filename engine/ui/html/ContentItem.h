#pragma once

#include <cstdint>
#include <string>

namespace F2::html {

// One entry of a document's content list (the HTML view's description of itself): a text run, a link text,
// a list marker, an image or a video, with its rectangle in logical units.
struct ContentItem {
    struct Kind {
        enum : std::int32_t { Text = 0, Link = 1, List = 2, Image = 3, Video = 4 };
    };

    std::int32_t kind = Kind::Text;
    std::string text;
    std::string href;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// "Text", "Link", "List", "Image", "Video", and "Unknown" for any other number.
inline const char* contentItemKindName(std::int32_t kind) {
    static constexpr const char* names[] = {"Text", "Link", "List", "Image", "Video"};
    return kind >= 0 && kind <= ContentItem::Kind::Video ? names[kind] : "Unknown";
}

} // namespace F2::html
