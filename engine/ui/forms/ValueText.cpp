#include "engine/ui/forms/ValueText.h"

#include "engine/base/Logger.h"
#include "engine/text/StringUtils.h"

#include <fmt/format.h>

namespace F2 {

namespace {

constexpr std::string_view kSeparator = "|";

} // namespace

int ValueText<int>::read(std::string_view text) {
    return stringToInt(std::string(text).c_str());
}

std::string ValueText<int>::write(int value) {
    return fmt::format("{}", value);
}

float ValueText<float>::read(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

std::string ValueText<float>::write(float value) {
    return fmt::format("{}", value);
}

Color ValueText<Color>::read(std::string_view text) {
    if (startsWith(trimWhitespace(text), "rgb"))
        return parseColorString(text);
    return parseColorBytes(text.data(), text.size());
}

std::string ValueText<Color>::write(const Color& value) {
    return fmt::format("#{}", colorToHexRGBA(value.r, value.g, value.b, value.a));
}

template <class T> std::vector<T> readValueList(std::string_view text) {
    std::vector<T> values;
    for (const std::string& part : splitString(text, kSeparator))
        values.push_back(ValueText<T>::read(part));
    return values;
}

template <class T> std::string writeValueList(const std::vector<T>& values) {
    std::string text;
    bool first = true;
    for (const T& value : values) {
        std::string entry = ValueText<T>::write(value);
        if (entry.find(kSeparator) != std::string::npos) {
            getLogger().error("List item '{}' contains the separator '|' and is left out", entry);
            continue;
        }
        if (!first)
            text += kSeparator;
        text += entry;
        first = false;
    }
    return text;
}

template std::vector<std::string> readValueList<std::string>(std::string_view);
template std::vector<int> readValueList<int>(std::string_view);
template std::vector<float> readValueList<float>(std::string_view);
template std::vector<Color> readValueList<Color>(std::string_view);
template std::string writeValueList<std::string>(const std::vector<std::string>&);
template std::string writeValueList<int>(const std::vector<int>&);
template std::string writeValueList<float>(const std::vector<float>&);
template std::string writeValueList<Color>(const std::vector<Color>&);

} // namespace F2
