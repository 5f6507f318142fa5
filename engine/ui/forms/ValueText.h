#pragma once

#include "engine/renderer/Color.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace F2 {

// The text forms and equality of the values the selectors hold (std::string, int, float, Color) and of
// their lists, which markup writes as entries joined by "|".
template <class T> struct ValueText;

template <> struct ValueText<std::string> {
    static std::string read(std::string_view text) { return std::string(text); }
    static std::string write(const std::string& value) { return value; }
    static bool equal(const std::string& a, const std::string& b) { return a == b; }
};

template <> struct ValueText<int> {
    static int read(std::string_view text);
    static std::string write(int value);
    static bool equal(int a, int b) { return a == b; }
};

// Floats compare as floats: a NaN equals nothing.
template <> struct ValueText<float> {
    static float read(std::string_view text);
    static std::string write(float value);
    static bool equal(float a, float b) { return a == b; }
};

// Written as "#RRGGBBAA"; text that is no colour reads as opaque white.
template <> struct ValueText<Color> {
    static Color read(std::string_view text);
    static std::string write(const Color& value);
    static bool equal(const Color& a, const Color& b) { return a.packed() == b.packed(); }
};

// Pointers (a radio box's button) are equal when they are the same pointer.
template <class T> bool sameValue(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
        return a == b;
    else
        return ValueText<T>::equal(a, b);
}

// Every part of the text between "|" separators (empty parts kept), each read by the type's rule.
template <class T> std::vector<T> readValueList(std::string_view text);
// The entries' texts joined by "|". An entry whose text holds the separator would come back as several
// entries: it is left out, with an error in the log.
template <class T> std::string writeValueList(const std::vector<T>& values);

} // namespace F2
