#pragma once

#include <cstdint>

namespace F2::html {

// The tag numbers of the engine. Tags keep them as plain 32-bit numbers: a record may carry a number that
// is not in the list, which the builder refuses with a log line.
struct TagType {
    enum : std::int32_t {
        Unknown = 0,
        Root = 1,
        Text = 2,
        H1 = 3,
        H2 = 4,
        H3 = 5,
        H4 = 6,
        H5 = 7,
        H6 = 8,
        P = 9,
        Br = 10,
        B = 11,
        U = 12,
        S = 13,
        Span = 14,
        Strong = 15,
        Img = 16,
        A = 17,
        Pre = 18,
        Ul = 19,
        Ol = 20,
        Li = 21,
        Div = 22,
        Video = 23,
        Blockquote = 24,
        I = 25,
        Em = 26,
        Sup = 27,
        Sub = 28,
    };
    static constexpr std::int32_t kLast = Sub;
};

// The block type numbers, tested in place of casts: a tag is 4, 5 or 6; a line holder 4 or 6.
struct BlockType {
    enum : std::int32_t {
        Base = 0,
        Word = 1,
        TextBlock = 2,
        InlineSpace = 3,
        TagBase = 4,
        TagText = 5,
        TagMedia = 6,
    };
    static constexpr bool isTag(std::int32_t type) { return type >= TagBase && type <= TagMedia; }
    static constexpr bool isLineHolder(std::int32_t type) { return type == TagBase || type == TagMedia; }
};

// Display values of a style; block-level means Block or InlineBlock.
struct Display {
    enum : std::int32_t {
        Block = 0,
        Inline = 1,
        InlineBlock = 2,
        None = 3,
    };
};

} // namespace F2::html
