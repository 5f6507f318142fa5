#include "engine/text/Cp1252.h"

#include <cstdint>

namespace F2 {
namespace {

// 0x80..0x9F; the rest of the upper half maps to the code point of the same value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0020, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0020, 0x017D, 0x0020, // 88
    0x0020, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0020, 0x017E, 0x0178, // 98
};

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

void cp1252ToUtf8(const char* first, const char* last, std::string& out) {
    if (first == nullptr || last == nullptr || last <= first) {
        return;
    }
    out.reserve(out.size() + static_cast<std::size_t>(last - first));
    for (const char* p = first; p != last; ++p) {
        const auto b = static_cast<std::uint8_t>(*p);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (b < 0xA0) {
            appendUtf8(kHighControls[b - 0x80], out);
        } else {
            appendUtf8(b, out);
        }
    }
}

} // namespace F2
