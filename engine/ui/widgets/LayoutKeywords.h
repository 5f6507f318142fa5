#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace F2 {

// The keyword tables of markup values. parse compares the whole keyword, case-sensitive; any other text (the
// keyword of value 0 included) gives 0. name gives the keyword of a value, or "" outside the table.
namespace keywords {

// "fixed", "center", "top", "bottom", "left", "right", "after", "before".
struct ElementAlignment {
    static int parse(const char* keyword, std::size_t length);
    static const char* name(int value);
};
// "none", "stack|horizontal", "stack|vertical", "uniform|horizontal", "uniform|vertical", "float|left",
// "float|right", "float|center".
struct ContentAlignment {
    static int parse(const char* keyword, std::size_t length);
    static const char* name(int value);
};
// "center", "fit", "fill".
struct IconFit {
    static int parse(const char* keyword, std::size_t length);
    static const char* name(int value);
};
// "fixed" ... "fillcell"; parse leaves "stretch" to the callers, which read it with its factor.
struct SizeMode {
    static int parse(const char* keyword, std::size_t length);
    static const char* name(int value);
};

} // namespace keywords

inline int parseAlignment(std::string_view value) {
    return keywords::ElementAlignment::parse(value.data(), value.size());
}
inline std::string alignmentName(int alignment) {
    return keywords::ElementAlignment::name(alignment);
}
inline int parseContentAlign(std::string_view value) {
    return keywords::ContentAlignment::parse(value.data(), value.size());
}
inline std::string contentAlignName(int align) {
    return keywords::ContentAlignment::name(align);
}
inline int parseSizeMode(std::string_view value) {
    return keywords::SizeMode::parse(value.data(), value.size());
}
inline std::string sizeModeName(int mode) {
    return keywords::SizeMode::name(mode);
}

// A margin text: one number for all sides, two ("a,b": left and right a, top and bottom b) or four
// (left, top, right, bottom); any other count is logged and gives zeros.
struct MarginList {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
MarginList parseMargins(std::string_view value);
// "{},{},{},{}" in the order left, top, right, bottom, each in its shortest form that reads back the same.
std::string formatMargins(float left, float top, float right, float bottom);

} // namespace F2
